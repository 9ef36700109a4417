// Windows with one default instance each.
//
// Every window of the program is a class derived from Form. It exists once,
// is created and loaded (hidden) on first touch, and can be unloaded: its
// widgets are destroyed, while the variables that outlive unloading live in
// the window's Vars struct (declare `struct Vars { ... };` in the class to
// have them), kept by the registry.
//
//   auto& f = Forms::get<frmTast>();   // loads hidden on first touch
//   Forms::show<frmTast>();             // loads if needed, shows
//   Forms::isLoaded<frmTast>();         // no side effect
//   Forms::isVisible<frmTast>();        // no side effect: false when not loaded
//   Forms::unload<frmTast>();           // runs Form_Unload, destroys the widgets
//   Forms::vars<Form1>().memory         // survives unloading
//
// A window class needs a default constructor that builds its controls and
// touches no other window; its Form_Load runs right after, once per load,
// while the window is already registered (so a load step that reaches back
// to its own window gets the same instance).
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class Form : public QWidget {
  Q_OBJECT

 public:
  // name: the window's name, also its objectName.
  explicit Form(const QString& name, QWidget* parent = nullptr);
  ~Form() override;

  // Load step: runs once after construction.
  virtual void Form_Load() {}
  // Unload step: set Cancel to true to keep the window loaded.
  virtual void Form_Unload(bool& Cancel) { (void)Cancel; }

  // Unloads this window through its registry slot.
  bool unloadSelf();

  // The window opens in the middle of the screen when it is first shown.
  void setOpensCentred() { opensCentred_ = true; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  friend struct FormsDetail;
  std::function<bool()> unloader_;
  bool opensCentred_ = false;
};

// Places a window in the middle of its screen's free area (the area without
// the desktop's panels).
void CentreOnScreen(QWidget* window);

struct FormsDetail {
  static void registerReset(std::function<void()> reset);
  static void setUnloader(Form* f, std::function<bool()> u) { f->unloader_ = std::move(u); }
};

namespace Forms {

namespace detail {
template <class T>
struct Slot {
  static inline QPointer<T> form;
  static inline bool registered = false;
};

template <class T, class = void>
struct HasVars : std::false_type {};
template <class T>
struct HasVars<T, std::void_t<typename T::Vars>> : std::true_type {};

template <class T>
struct VarsSlot {
  static inline std::unique_ptr<typename T::Vars> vars;
};

template <class T>
void ensureRegistered();
}  // namespace detail

template <class T>
bool isLoaded() {
  return !detail::Slot<T>::form.isNull();
}

// The loaded instance, or nullptr; never loads.
template <class T>
T* ifLoaded() {
  return detail::Slot<T>::form.data();
}

template <class T>
bool unload();

// The default instance, created and loaded hidden when not loaded.
template <class T>
T& get() {
  detail::ensureRegistered<T>();
  if (!detail::Slot<T>::form) {
    T* f = new T();
    detail::Slot<T>::form = f;
    FormsDetail::setUnloader(f, [] { return unload<T>(); });
    f->Form_Load();
  }
  return *detail::Slot<T>::form;
}

template <class T>
bool isVisible() {
  T* f = detail::Slot<T>::form.data();
  return f && f->isVisible();
}

template <class T>
T& show() {
  T& f = get<T>();
  f.show();
  f.raise();
  f.activateWindow();
  return f;
}

template <class T>
void hide() {
  if (T* f = detail::Slot<T>::form.data()) f->hide();
}

// Runs the unload step; when not cancelled, forgets the instance and destroys
// its widgets. Returns false when the unload step cancelled.
template <class T>
bool unload() {
  T* f = detail::Slot<T>::form.data();
  if (!f) return true;
  bool cancel = false;
  f->Form_Unload(cancel);
  if (cancel) return false;
  if (detail::Slot<T>::form.data() != f) return true;  // unloaded meanwhile
  detail::Slot<T>::form = nullptr;
  f->hide();
  f->deleteLater();
  return true;
}

// The window's variables that outlive unloading.
template <class T>
typename T::Vars& vars() {
  detail::ensureRegistered<T>();
  auto& v = detail::VarsSlot<T>::vars;
  if (!v) v = std::make_unique<typename T::Vars>();
  return *v;
}

// Unloads every window without running unload steps, forgets every window's
// variables and destroys the widgets at once (tests, between cases).
void resetAll();
// Destroys widgets whose deletion is pending.
void flushDeletes();

namespace detail {
template <class T>
void ensureRegistered() {
  if (Slot<T>::registered) return;
  Slot<T>::registered = true;
  FormsDetail::registerReset([] {
    if (T* f = Slot<T>::form.data()) {
      Slot<T>::form = nullptr;
      f->hide();
      f->deleteLater();
    }
    if constexpr (HasVars<T>::value) VarsSlot<T>::vars.reset();
  });
}
}  // namespace detail

}  // namespace Forms
