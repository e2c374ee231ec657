#pragma once
// The one way a service is installed. A port is an interface a lower layer declares and an
// upper layer implements (the calculation wrapper, the message dialogs, the clock, the
// printer); the upper layer installs its implementation at start-up, tests install doubles
// with a ScopedPort, which puts the previous implementation back when it goes. With nothing
// installed each port gives its neutral answer, which its own header names.
namespace lyro {

template <class T>
class Port {
  public:
    // The installed implementation; nullptr when there is none.
    static T* Installed() { return installed_; }
    // Installs an implementation; nullptr removes it. The caller keeps ownership.
    static void Install(T* impl) { installed_ = impl; }

  private:
    static inline T* installed_ = nullptr;
};

template <class T>
void InstallPort(T* impl) {
    Port<T>::Install(impl);
}

template <class T>
T* InstalledPort() {
    return Port<T>::Installed();
}

// Installs an implementation for the lifetime of the object and puts the previous one back.
template <class T>
class ScopedPort {
  public:
    explicit ScopedPort(T* impl) : previous_(Port<T>::Installed()) { Port<T>::Install(impl); }
    ~ScopedPort() { Port<T>::Install(previous_); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

  private:
    T* previous_;
};

}  // namespace lyro
