#include "app/ui/messagedlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/core/centring.h"
#include "app/core/constants.h"
#include "app/core/helppages.h"
#include "app/core/startup.h"
#include "bridge/calcerror.h"
#include "window/build.h"
#include "window/textcopy.h"

namespace lyro::app {
namespace {

// One line break for "\n\r", "\r\n" and a lone "\r".
QString LineBreaks(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

struct ButtonDef {
    TMsgDlgBtn Bit;
    const char* Caption;
    QMessageBox::ButtonRole Role;
    int Result;
};
// The Danish buttons in the order the box shows them.
constexpr ButtonDef kButtons[] = {
    {mbYes, "&Ja", QMessageBox::YesRole, mrYes},
    {mbNo, "&Nej", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Annuller", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "&Afbryd", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "&Prøv igen", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "&Ignorer", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "&Alle", QMessageBox::YesRole, mrAll},
    {mbNoToAll, "N&ej til alle", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "Ja til a&lle", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "&Hjælp", QMessageBox::HelpRole, mrNone},
};

const char* Caption(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return "Advarsel";
        case mtError:
            return "Fejl";
        case mtInformation:
            return "Information";
        case mtConfirmation:
            return "Bekræft";
    }
    return kApplicationTitle;
}

QMessageBox::Icon Icon(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QMessageBox::Warning;
        case mtError:
            return QMessageBox::Critical;
        case mtInformation:
            return QMessageBox::Information;
        case mtConfirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

namespace {

// Where each of files lies in text: a mark per character.
std::vector<bool> FileMarks(const QString& text, const QStringList& files) {
    std::vector<bool> inFile(static_cast<std::size_t>(text.size()), false);
    for (const QString& file : files) {
        if (file.isEmpty()) continue;
        for (qsizetype at = text.indexOf(file); at >= 0; at = text.indexOf(file, at + 1))
            for (qsizetype k = at; k < at + file.size(); ++k)
                inFile[static_cast<std::size_t>(k)] = true;
    }
    return inFile;
}

}  // namespace

QString WrapOutsideFiles(const QString& text, const QStringList& files, const QFontMetrics& fm,
                         int width) {
    QString wrapped = text;
    const std::vector<bool> inFile = FileMarks(text, files);
    qsizetype lineStart = 0;
    qsizetype lastBreak = -1;  // the last blank of this line outside a file
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == QLatin1Char('\n');
        const bool blank =
            !end && text[i] == QLatin1Char(' ') && !inFile[static_cast<std::size_t>(i)];
        if (!end && !blank) continue;
        // The word ending here overfills the line: the line breaks at the blank before it.
        if (lastBreak > lineStart &&
            fm.horizontalAdvance(text.mid(lineStart, i - lineStart)) > width) {
            wrapped[lastBreak] = QLatin1Char('\n');
            lineStart = lastBreak + 1;
        }
        if (end) {
            lineStart = i + 1;
            lastBreak = -1;
        } else {
            lastBreak = i;
        }
    }
    return wrapped;
}

bool FilesOnOneLine(const QString& text, const QStringList& files, const QFont& font, int width) {
    if (width <= 0) return false;
    const QFontMetrics fm(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString joined = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const QString& file : files) {
        bool whole = false;
        for (const QString& line : lines) {
            if (!line.contains(file)) continue;
            whole = true;
            // A line that the file overfills breaks it on the screen.
            if (fm.horizontalAdvance(line) > width) return false;
        }
        // Named in the text, but in no one line: broken.
        if (joined.contains(file) && !whole) return false;
    }
    return true;
}

namespace {

// A message box that takes its place from a rule once its final size is known. A text that
// would make the box taller than its screen, or than the smallest screen (800 x 600), with its
// frame (a list of files, say) is shown in a list that scrolls instead, its lines as wide as
// the screen allows, so the box with its frame and its buttons fits whatever the number of
// lines.
class PlacedMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    std::function<QRect()> Area;  // centred over this; none: where Qt puts it
    QStringList Files;            // the files the text names, each kept on one line
    QString Given;                // the text as given, before the label broke its lines

    // Ctrl+C anywhere in the box copies the whole text as given (every path in it byte for
    // byte); where the text shows (label or list) a part selected with the mouse is copied as it
    // is.
    void WatchCopyIn(QWidget* text) {
        if (copy_ == nullptr) copy_ = CopyTextOnCtrlC(*this, [this] { return Given; });
        copy_->Watch(text);
    }

  protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        FitToScreen();
        if (const QRect a = Area ? Area() : QRect(); !a.isEmpty()) {
            const QRect f = frameGeometry();
            int left = 0, top = 0;
            CentreOver({a.left(), a.top(), a.width(), a.height()}, f.width(), f.height(), left,
                       top);
            move(left, top);
        }
        // A box with the list is as large as the screen allows: placed over a window near the
        // screen's edge it would lose its side and its buttons, so it is kept on the screen.
        if (lines_ != nullptr) KeepOnScreen(*this);
    }

  private:
    void FitToScreen() {
        const QScreen* s = screen();
        if (s == nullptr) return;
        // Its screen, and never more than the smallest screen the program is made for, less a
        // window manager's frame (which may not be known yet).
        const QSize room = s->availableGeometry().size().boundedTo(kSmallestScreen) -
                           FrameOf(*this).expandedTo(kFrameAllowance);
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (grid == nullptr || label == nullptr) return;
        if (lines_ == nullptr) WidenForFiles(*grid, *label, room);
        if (lines_ == nullptr && height() <= room.height()) return;
        if (lines_ == nullptr) {
            lines_ = new QPlainTextEdit(this);
            lines_->setObjectName(QStringLiteral("MessageLines"));
            lines_->setReadOnly(true);
            lines_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
            lines_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            lines_->setPlainText(Given);
            WatchCopyIn(lines_);
        }
        if (grid->indexOf(lines_) < 0) {
            // In the text's place beside the icon.
            const int at = grid->indexOf(label);
            if (at < 0) return;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            label->hide();
            grid->addWidget(lines_, row, column, rows, columns);
            lines_->show();  // made after the box was shown: the layout counts it from now
        }
        // As wide as the longest line, or the room beside the icon; as tall as the lines, or
        // the room above the buttons.
        const QFontMetrics fm(lines_->font());
        // The frame, the margins, the scroll bar and a character to spare for the layout's
        // rounding.
        const int chrome = 2 * lines_->frameWidth() +
                           2 * static_cast<int>(std::ceil(lines_->document()->documentMargin())) +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lines_) +
                           fm.averageCharWidth();
        const QStringList texts = lines_->toPlainText().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : texts) widest = std::max(widest, fm.horizontalAdvance(line));
        const int beside = label->x() + grid->contentsMargins().right();
        const int width = std::max(1, std::min(widest + chrome, room.width() - beside));
        const int textWidth = std::max(1, width - chrome);
        int shown = 0;
        for (const QString& line : texts)
            shown += std::max(1, (fm.horizontalAdvance(line) + textWidth - 1) / textWidth);
        int height = std::min((shown + 1) * fm.lineSpacing() + chrome, room.height());
        lines_->setFixedSize(width, height);
        grid->invalidate();
        if (const int over = grid->totalMinimumSize().height() - room.height(); over > 0) {
            height = std::max(3 * fm.lineSpacing() + chrome, height - over);
            lines_->setFixedHeight(height);
            grid->invalidate();
        }
        setFixedSize(grid->totalMinimumSize().boundedTo(room));
    }

    // Each file the text names is shown on one line, as it is: the label breaks its lines only
    // at blanks outside the files (WrapOutsideFiles) and is as wide as its widest line, as far as
    // the room beside the icon allows; what is selected and copied from it is the text itself.
    void WidenForFiles(QGridLayout& grid, QLabel& label, const QSize& room) {
        if (Files.isEmpty()) return;
        const QFontMetrics fm(label.font());
        // The label's frame and indent; a character to spare for the rounding of the glyphs'
        // advances.
        const int chrome = label.width() - label.contentsRect().width() +
                           std::max(0, label.indent()) + fm.averageCharWidth();
        const int beside = label.x() + grid.contentsMargins().right();
        const int widest = std::max(label.width(), room.width() - beside) - chrome;
        int width = label.width() - chrome;
        for (const QString& file : Files) width = std::max(width, fm.horizontalAdvance(file));
        width = std::min(width, widest);
        const QString wrapped = WrapOutsideFiles(Given, Files, fm, width);
        int used = 0;
        for (const QString& line : wrapped.split(QLatin1Char('\n')))
            used = std::max(used, fm.horizontalAdvance(line));
        label.setWordWrap(false);
        label.setText(wrapped);
        label.setMinimumWidth(std::min(used, widest) + chrome);
        grid.invalidate();
        grid.activate();
        const int boxWidth = std::min(grid.totalMinimumSize().width(), room.width());
        const int boxHeight = grid.hasHeightForWidth() ? grid.totalHeightForWidth(boxWidth)
                                                       : grid.totalMinimumSize().height();
        setFixedSize(boxWidth, boxHeight);
    }

    QPlainTextEdit* lines_ = nullptr;
    TBoxTextCopy* copy_ = nullptr;
};

QWidget* AsWidget(MessageOwner owner) {
    return static_cast<QWidget*>(const_cast<void*>(owner));
}

}  // namespace

QWidget* EffectiveOwner(QWidget* owner) {
    if (!owner || owner->objectName() == QLatin1String("fKunde")) return ProgramMainWindow();
    return owner;
}

int ShowMessageDlgCentered(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           QWidget* owner, int helpCtx) {
    return ShowMessageDlgCentered(msg, dlgType, buttons, static_cast<MessageOwner>(owner), helpCtx);
}

int ShowMessageDlgCentered(const std::string& msg, const std::vector<std::string>& files,
                           TMsgDlgType dlgType, TMsgDlgButtons buttons, QWidget* owner,
                           int helpCtx) {
    return ShowMessageDlgCentered(msg, files, dlgType, buttons, static_cast<MessageOwner>(owner),
                                  helpCtx);
}

void ShowHelpContext(int helpCtx) {
    const std::string file = HelpFile(helpCtx);
    if (file.empty()) return;
    // Without a program that opens web pages the user is told where the page is.
    if (!OpenUrl(QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString()))
        ShowMessageDlgCentered(HelpNotShownText(file), mtInformation, mbOK);
}

QMessageBox* CreateMessageBox(const std::string& text, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                              QWidget* parent, const std::vector<std::string>& files) {
    auto* box = new PlacedMessageBox(parent);
    box->setWindowTitle(QString::fromUtf8(Caption(dlgType)));
    box->setIcon(Icon(dlgType));
    // The files are shown as they are; the box's layout keeps each on one line when shown.
    for (const std::string& file : files) box->Files.append(QString::fromStdString(file));
    box->Given = LineBreaks(TextWithFiles(text, files));
    box->setText(box->Given);
    // Whatever the style, the text can be selected with the mouse and copied (a click gives the
    // text the focus, Ctrl+C copies); it is no Tab stop.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->WatchCopyIn(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    QAbstractButton* byResult[mrYesToAll + 1] = {};
    for (const ButtonDef& def : kButtons) {
        if (!(buttons & def.Bit)) continue;
        QPushButton* b = box->addButton(QString::fromUtf8(def.Caption), def.Role);
        b->setProperty("lyroModalResult", def.Result);
        b->setObjectName(QString::fromUtf8(def.Caption).remove(QLatin1Char('&')));
        if (def.Result != mrNone) byResult[def.Result] = b;
    }
    if (QAbstractButton* d = byResult[mrOk] ? byResult[mrOk] : byResult[mrYes])
        box->setDefaultButton(qobject_cast<QPushButton*>(d));
    // Escape and the title bar's close give the answer the set names for them (a question
    // whose No acts names its Yes).
    if (QAbstractButton* e = byResult[EscapeModalResult(buttons)]) box->setEscapeButton(e);
    return box;
}

int ExecMessageBox(QMessageBox& box, int helpCtx) {
    // F1 opens the box's page, else (no context) the page of the window it stands over.
    if (helpCtx > 0) SetHelpContext(&box, helpCtx);
    for (;;) {
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // Closed without a button: as the escape button would have answered.
        if (!clicked) clicked = box.escapeButton();
        if (!clicked) return mrCancel;
        const int result = clicked->property("lyroModalResult").toInt();
        if (result != mrNone) return result;
        // Help: the page opens and the box comes back where it was.
        ShowHelpContext(helpCtx);
    }
}

int QtMessageService::ShowMessageDlgCentered(const std::string& text, TMsgDlgType dlgType,
                                             TMsgDlgButtons buttons, MessageOwner owner,
                                             int helpCtx) {
    return ShowFilesDlgCentered(text, {}, dlgType, buttons, owner, helpCtx);
}

int QtMessageService::ShowFilesDlgCentered(const std::string& text,
                                           const std::vector<std::string>& files,
                                           TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                           MessageOwner owner, int helpCtx) {
    QWidget* shownOver = EffectiveOwner(AsWidget(owner));
    if (!shownOver) return FilesMessageDlg(text, files, dlgType, buttons, helpCtx);
    std::unique_ptr<QMessageBox> box(CreateMessageBox(text, dlgType, buttons, shownOver, files));
    QPointer<QWidget> guarded(shownOver);
    static_cast<PlacedMessageBox*>(box.get())->Area = [guarded] {
        return guarded ? guarded->frameGeometry() : QRect();
    };
    return ExecMessageBox(*box, helpCtx);
}

int QtMessageService::MessageDlg(const std::string& text, TMsgDlgType dlgType,
                                 TMsgDlgButtons buttons, int helpCtx) {
    return FilesMessageDlg(text, {}, dlgType, buttons, helpCtx);
}

int QtMessageService::FilesMessageDlg(const std::string& text,
                                      const std::vector<std::string>& files, TMsgDlgType dlgType,
                                      TMsgDlgButtons buttons, int helpCtx) {
    // Over the window in front of the program; the screen's middle before any is shown.
    QWidget* over = FrontWindow();
    std::unique_ptr<QMessageBox> box(CreateMessageBox(text, dlgType, buttons, over, files));
    QPointer<QWidget> guarded(over);
    static_cast<PlacedMessageBox*>(box.get())->Area = [guarded, placed = over != nullptr] {
        if (placed) return guarded ? guarded->frameGeometry() : QRect();
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    };
    return ExecMessageBox(*box, helpCtx);
}

namespace {
AktieSplitDialog aktieSplitDialog = nullptr;
}  // namespace

void SetAktieSplitDialog(AktieSplitDialog dialog) {
    aktieSplitDialog = dialog;
}

AktieSplitAnswer QtMessageService::ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) {
    // Without the securities dialogs the question is answered as cancelled, which leaves the
    // share as it is.
    return aktieSplitDialog ? aktieSplitDialog(aktie, owner, index) : AktieSplitAnswer{};
}

void QtMessageService::ReportCalcError(const std::exception& error) {
    // The bridge's report: the apology with the failure, and the error log's line.
    ::lyro::ReportCalcError(error);
}

int ShellPrompts::Ask(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                      QWidget* over, int helpContext) {
    if (!over) return MessageDlg(text, type, buttons, helpContext);
    return ShowMessageDlgCentered(text, type, buttons, over, helpContext);
}

void ShellPrompts::ShowHelp(int helpContext) {
    ShowHelpContext(helpContext);
}

bool ShellPrompts::HasHelpPage(int helpContext) const {
    return app::HasHelpPage(helpContext);
}

WindowServices::WindowServices()
    : scopedMessages_(&messages_),
      scopedLauncher_(&launcher_),
      scopedNotifier_(&notifier_),
      scopedPrompts_(&prompts_) {}

bool QtUrlLauncher::OpenUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace lyro::app
