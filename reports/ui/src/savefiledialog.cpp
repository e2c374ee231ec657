// The Excel export's save dialog over QFileDialog.
#include "reports/ui/savefiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/core/datapaths.h"
#include "window/build.h"

namespace lyro {

std::optional<std::string> QtSaveFileChooser::ChooseSaveFile(const std::string& filter,
                                                             const std::string& suffix) {
    // Over the window given, else the one in front (the report selection): F1 opens its page.
    QFileDialog dialog(parent_ ? parent_ : FrontWindow(), QStringLiteral("Gem som"));
    dialog.setObjectName("SaveDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    QString defaultSuffix = QString::fromStdString(suffix);
    if (defaultSuffix.startsWith('.')) defaultSuffix.remove(0, 1);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setDirectory(
        QString::fromStdString(lastFolder_.empty() ? app::DocumentsFolder() : lastFolder_));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    lastFolder_ = QFileInfo(files.first()).absolutePath().toStdString();
    return files.first().toStdString();
}

}  // namespace lyro
