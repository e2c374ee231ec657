#pragma once
// Warnings and messages from the lower layers, shown by the windows later. With nothing
// installed a notice goes nowhere and the default answer is taken.
#include <string>

namespace lyro {

enum class NoticeKind { Information, Warning, Error };

class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Notify(NoticeKind kind, const std::string& text) = 0;
};

Notifier* CurrentNotifier();
// Installs a notifier; nullptr removes it. The caller keeps ownership.
void InstallNotifier(Notifier* notifier);
void Notify(NoticeKind kind, const std::string& text);

class ScopedNotifier {
  public:
    explicit ScopedNotifier(Notifier* n) : previous_(CurrentNotifier()) { InstallNotifier(n); }
    ~ScopedNotifier() { InstallNotifier(previous_); }
    ScopedNotifier(const ScopedNotifier&) = delete;
    ScopedNotifier& operator=(const ScopedNotifier&) = delete;

  private:
    Notifier* previous_;
};

}  // namespace lyro
