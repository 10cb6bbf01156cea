// The check a press on a page control goes through before the page gets it: whether the control's
// own pixels at the point are what the user sees there.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMouseEvent;
class QWebEngineView;

namespace qv {

// Holds a left press (and the input after it) on the view's input widgets while it looks: the area
// around the point is grabbed as shown, then again with the control under the point hidden for a
// frame, then with whatever the page paints over the control hidden. The control is seen when the
// area shows more than the page's ground, hiding the control changed it, and hiding what lies over it
// did not. The page's form script is told the
// verdict before the press reaches the page, and only a seen control's press can be the user's act.
// A page that never answers is given up on: its press goes on with no verdict, which acts on nothing.
class PressProbe : public QObject {
public:
    // `runScript` runs a script in the program's own world of the page and hands its result back.
    using ScriptRunner = std::function<void(const QString& script, std::function<void(const QVariant&)> done)>;
    PressProbe(QWebEngineView& view, ScriptRunner runScript);
    ~PressProbe() override;

    // Watches the view's input widgets, the one the engine makes later included.
    void Watch(QObject* widget);
    // The page has drawn a frame with the probe's stage `token` hidden.
    void Drawn(int token);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin(QWidget* target, const QMouseEvent& press);
    void Hide(int stage);
    void Look();
    void StageDone(bool changed);
    void Finish(bool seen);
    void Replay();

    QWebEngineView& view_;
    ScriptRunner runScript_;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
    bool busy_ = false;
    bool replaying_ = false;
    int token_ = 0;
    int stage_ = 0;
    int stages_ = 0;
    QPointF pagePoint_;
    QRect area_;
    QImage before_;
    QRgb ground_ = 0xFFFFFFFF;
    QTimer look_;
    QTimer giveUp_;
    QElapsedTimer waited_;
};

} // namespace qv
