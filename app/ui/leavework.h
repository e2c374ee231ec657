#pragma once
// A control with work of its own when the field is left: a check of what was typed, a
// completion, a lookup in a register. The form base finishes the field that has the focus
// through it (TfBusinessAnc::FinishFieldEdit), the focus staying where it is.
namespace lyro::app {

class TLeaveWork {
  public:
    virtual ~TLeaveWork() = default;
    // Does now what leaving the field does; false when the field refuses what it holds (the
    // error shown unless silent).
    virtual bool FinishEdit(bool silent) = 0;
};

}  // namespace lyro::app
