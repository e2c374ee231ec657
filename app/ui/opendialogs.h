#pragma once
// The open dialogs the earlier-year dialogs browse with: the factory the program installs as
// the OpenDialogFactory port, making TLYOpenPreviewDialog (plain) or TRoOpenPreviewDialog (with
// the customer file's master data in the preview) behind app/core's TOpenPreviewDialog.
#include <memory>

#include "app/core/opendialog.h"

namespace lyro::app {

class PreviewDialogFactory : public OpenDialogFactory {
  public:
    std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog(TOpenDialogKind kind) override;
};

}  // namespace lyro::app
