// Sees every key event of one window before its focus widget and reports each key
// release once, however long the key was held.
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace pirunamo::window {

class KeyPreview : public QObject {
 public:
  using Release = std::function<void(int16_t keyCode, int16_t shift)>;
  KeyPreview(QWidget* window, Release onRelease);

  // Reports a held-back release now.
  void flush();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Held {
    int key;
    quint32 scanCode;
    quint64 timestamp;
    int16_t keyCode, shift;
  };
  void keyPressed(const QKeyEvent& e);
  void keyReleased(const QKeyEvent& e);

  QWidget* window_;
  Release onRelease_;
  // X11 auto-repeat sends a release and a press with one timestamp; a release waits
  // here briefly to see whether such a press follows.
  std::optional<Held> held_;
  QTimer holdTimer_;
};

}  // namespace pirunamo::window
