#pragma once
// Warnings and messages from the lower layers, shown by the windows later. The notifier is a
// port (store/util/port.h): with none installed a notice goes nowhere and the default answer is
// taken.
#include <string>

#include "store/util/port.h"

namespace lyro {

enum class NoticeKind { Information, Warning, Error };

class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Notify(NoticeKind kind, const std::string& text) = 0;
};

Notifier* CurrentNotifier();
void Notify(NoticeKind kind, const std::string& text);

// Installs a notifier for the lifetime of the object and puts the previous one back.
using ScopedNotifier = ScopedPort<Notifier>;

}  // namespace lyro
