#pragma once
// The dialogs that name a customer file: TfNytKundeNr ("Gem kunde") asks for the number of a
// customer saved for the first time, TfTastNrNy ("Indtast kundenummer...") for the number of a
// customer to open, and the open dialogs with a preview of the selected file's master data,
// TLYOpenPreviewDialog and TRoOpenPreviewDialog. The rules are app/core's (custnumber.h).
#include <QFileDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/core/custnumber.h"
#include "app/ui/busianc.h"
#include "app/ui/historyctl.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QTextEdit;

namespace lyro::app {

class TKVBmpBtn;
class TPBMaskEdit;

class TfNytKundeNr : public TfGABaseDialog {
    Q_OBJECT
  public:
    // dataYearPath: the folder the new file goes into.
    TfNytKundeNr(QWidget* owner, double scaleFactor, const std::string& yearDigit,
                 const std::string& dataYearPath);

    // Checks the number (messages shown, focus on the edit); true when it may be used. The
    // number goes back into the edit trimmed and without points.
    bool Validate();
    // The edit's text + "." + year digit + "D1".
    std::string GetFileName() const;

    QLabel* Label1;
    TPBMaskEdit* NytKundeNr;
    TKVBmpBtn* KVOk1;
    TKVBmpBtn* KVCancel1;
    TKVBmpBtn* KVBmpBtn1;

  private:
    void KVOk1Click();
    double scaleFactor_;
    std::string yearDigit_;
    std::string dataYearPath_;
};

// Shows TfNytKundeNr for this income year's data folder: the file name, or "" when cancelled.
std::string AskNewCustomerNumber();

class TfTastNrNy : public TfModalAnc {
    Q_OBJECT
  public:
    explicit TfTastNrNy(QWidget* parent = nullptr);
    // Keeps the year digit and sizes the combo by the setting LangKundeID; the combo is emptied.
    void Init(const std::string& yearDigit);
    // The typed number as a file name ("ABC.9D1"); "" for a blank entry.
    std::string GetFileName() const;

    QGroupBox* GroupBox1;
    THistoryCombo* edKundeNr;
    bool LongNumbers = false;

  protected:
    // A number with a character no file name may hold keeps the dialog open.
    void btnOKClick() override;

  private:
    std::string yearDigit_;
};

// Shows TfTastNrNy: the file name on OK, "cancel" on Annuller, "nil" otherwise.
std::string AskCustomerNumber();

class TLYOpenPreviewDialog : public QFileDialog {
    Q_OBJECT
  public:
    using PreviewHandler = std::function<void(TLYOpenPreviewDialog&, const std::string&)>;
    explicit TLYOpenPreviewDialog(QWidget* parent = nullptr);

    void SetPreviewYearOffset(std::uint8_t offset) { yearOffset_ = offset; }
    void SetPreviewYearSet(const TYearOffsetSet& offsets) { yearSet_ = offsets; }
    std::string InitialDir;
    std::string FileName;
    // Called with the selected file's extension (without the point) when it is one of the
    // customer-file extensions; otherwise the preview is emptied.
    PreviewHandler OnPreview;

    // Raises ELYPreviewNotInitialized before InitPreview; else builds the filter and runs the
    // dialog: true with FileName set when a file was chosen.
    bool Execute();

    // The file the preview is for, and its text.
    const std::string& PreviewFile() const { return previewFile_; }
    void SetPreviewLines(const std::vector<std::string>& lines);
    QTextEdit* PreviewText;

  private:
    void ShowPreview(const QString& path);
    std::uint8_t yearOffset_ = 0;
    TYearOffsetSet yearSet_;
    std::vector<std::string> extensions_;
    std::string previewFile_;
};

// The open dialog with the preview of a customer file's master data.
class TRoOpenPreviewDialog : public TLYOpenPreviewDialog {
    Q_OBJECT
  public:
    explicit TRoOpenPreviewDialog(QWidget* parent = nullptr);
};

// The preview handler of TRoOpenPreviewDialog: the master data of the dialog's file.
void BuildCustomerPreview(TLYOpenPreviewDialog& dialog, const std::string& extension);

}  // namespace lyro::app
