#pragma once
// Capturing from the place an exception's constructor returns to (faulttext.cpp), for the
// exception base alone.
#include "store/util/faulttext.h"

namespace lyro {

// Walks the caller's stack like CaptureFault, starting at the frame of the return address
// raisedAt (where the exception's constructor returns to in the raising function), so that
// neither inlining nor tail calls inside the capturing routines change where the recording
// starts. Without that frame on the stack, as CaptureFault with skipFrames.
void CaptureFaultFrom(FaultCapture& capture, const void* raisedAt, int skipFrames) noexcept;

}  // namespace lyro
