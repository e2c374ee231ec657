#pragma once
// Where a port of the domain layer is installed. A port is an interface the domain declares
// and an upper layer implements (the calculation wrapper, the message dialogs, the setup
// object); the upper layer installs its implementation at start-up, tests install fakes with
// a ScopedPort. With nothing installed each port has a neutral stand-in (see its header).
namespace lyro {

template <class Port>
struct PortSlot {
    static inline Port* installed = nullptr;
};

// Installs an implementation; nullptr removes it. The caller keeps ownership.
template <class Port>
void InstallPort(Port* impl) {
    PortSlot<Port>::installed = impl;
}

template <class Port>
Port* InstalledPort() {
    return PortSlot<Port>::installed;
}

// Installs an implementation for the lifetime of the object and puts the previous one back.
template <class Port>
class ScopedPort {
  public:
    explicit ScopedPort(Port* impl) : previous_(PortSlot<Port>::installed) {
        PortSlot<Port>::installed = impl;
    }
    ~ScopedPort() { PortSlot<Port>::installed = previous_; }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

  private:
    Port* previous_;
};

}  // namespace lyro
