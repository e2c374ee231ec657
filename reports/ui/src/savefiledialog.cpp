// The Excel export's save dialog over QFileDialog.
#include "reports/ui/savefiledialog.h"

#include <QFileDialog>

namespace lyro {

std::optional<std::string> QtSaveFileChooser::ChooseSaveFile(const std::string& filter,
                                                             const std::string& suffix) {
    QFileDialog dialog(parent_, QStringLiteral("Gem som"));
    dialog.setObjectName("SaveDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    QString defaultSuffix = QString::fromStdString(suffix);
    if (defaultSuffix.startsWith('.')) defaultSuffix.remove(0, 1);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first().toStdString();
}

}  // namespace lyro
