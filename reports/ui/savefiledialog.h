#pragma once
// The save dialog of the Excel export: a Qt file dialog that asks for the workbook's name
// and adds ".xlsx" when the operator typed no suffix. It starts in the folder of the last
// workbook saved, at first the user's documents folder. It opens over the window given, else
// over the window in front. Installed as the SaveFileChooser port.
#include <optional>
#include <string>

#include "reports/excel/excelrows.h"

class QWidget;

namespace lyro {

class QtSaveFileChooser : public SaveFileChooser {
  public:
    explicit QtSaveFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> ChooseSaveFile(const std::string& filter,
                                              const std::string& suffix) override;

  private:
    QWidget* parent_;
    std::string lastFolder_;
};

}  // namespace lyro
