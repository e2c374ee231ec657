// The factory of the open dialogs with a preview: each made dialog hands the options the
// caller set to a new Qt dialog of its kind when it runs, and reads the chosen file back.
#include "app/ui/opendialogs.h"

#include <QString>

#include "app/ui/custdialogs.h"
#include "app/ui/messagedlg.h"

namespace lyro::app {
namespace {

class PreviewDialog : public TOpenPreviewDialog {
  public:
    explicit PreviewDialog(TOpenDialogKind kind) : kind_(kind) {}

    bool Execute() override {
        std::unique_ptr<TLYOpenPreviewDialog> dialog;
        if (kind_ == TOpenDialogKind::CustomerPreview) {
            dialog = std::make_unique<TRoOpenPreviewDialog>(FrontWindow());
        } else {
            dialog = std::make_unique<TLYOpenPreviewDialog>(FrontWindow());
        }
        dialog->SetPreviewYearOffset(static_cast<std::uint8_t>(YearOffset));
        TYearOffsetSet offsets;
        for (int offset : YearSet) offsets.insert(static_cast<std::uint8_t>(offset));
        dialog->SetPreviewYearSet(offsets);
        dialog->InitialDir = InitialDir;
        dialog->FileName = FileName;
        if (!Title.empty()) dialog->setWindowTitle(QString::fromStdString(Title));
        if (!dialog->Execute()) return false;
        FileName = dialog->FileName;
        return true;
    }

  private:
    TOpenDialogKind kind_;
};

}  // namespace

std::unique_ptr<TOpenPreviewDialog> PreviewDialogFactory::CreateOpenDialog(TOpenDialogKind kind) {
    return std::make_unique<PreviewDialog>(kind);
}

}  // namespace lyro::app
