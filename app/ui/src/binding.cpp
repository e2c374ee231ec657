// The edit types of bound edits.
#include "app/ui/binding.h"

#include "app/ui/commonui.h"

namespace lyro::app::binding {

// The first matching cast wins. TPBNumEdit is itself a QLineEdit, so the plain edit must come
// last; other controls are left as they are.
void ApplyEditType(QWidget* control, std::optional<TFieldType> editType) {
    if (!editType) return;
    if (auto* n = qobject_cast<TPBNumEdit*>(control))
        SetNumEditType(n, *editType);
    else if (auto* p = qobject_cast<TOvcPictureFieldEx*>(control))
        SetPictureFieldType(p, *editType);
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        SetEditType(e, *editType);
}

}  // namespace lyro::app::binding
