// The check of a press on a page control against the pixels the user sees.
#include "infocentre/ui/plugin/PressProbe.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVariant>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>

namespace qv {
namespace {

// The area looked at: the point and this many pixels around it, which takes in a letter of a link
// clicked between two, or the edge of a small button.
constexpr int kRadius = 6;
// A step of a colour channel a reader tells apart (a light grey button face on white is 16), and how
// many pixels must change by it.
constexpr int kSeenStep = 16;
constexpr int kSeenPixels = 4;
// How often the area is grabbed again once the page has drawn its frame, and for how long a change
// is waited for: a control hidden for the probe changes the area at the next frame or two, one that
// was not seen never does.
constexpr int kLookEveryMs = 15;
constexpr int kChangeWaitMs = 1000;
// A page that does not answer at all (its renderer busy or gone) gets its press without a verdict.
constexpr int kGiveUpMs = 4000;
// The first stage hides nothing: the page draws a frame as it is, which is grabbed as the baseline.
constexpr int kBaseline = -1;

bool IsLeftPress(const QEvent& event)
{
    return (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
}

bool IsMouseInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

// Whether two grabs of one area differ in a way a reader sees: enough pixels changed by a step the
// eye tells apart (a control faded to a few per cent, or white on white, changes none that far).
bool DrawnChangeSeen(const QImage& before, const QImage& after)
{
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return true;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int step = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                       std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            changed += step >= kSeenStep;
        }
    }
    return changed >= kSeenPixels;
}

// Whether the area shows nothing but the page's ground there: a control painted in the page's own
// colour (whitened by a filter, say) is drawn, yet nothing of it is seen.
bool OnlyGroundShown(const QImage& shown, QRgb ground)
{
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    int other = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            other += std::max({std::abs(qRed(row[x]) - qRed(ground)), std::abs(qGreen(row[x]) - qGreen(ground)),
                               std::abs(qBlue(row[x]) - qBlue(ground))}) >= kSeenStep;
    }
    return other < kSeenPixels;
}

} // namespace

PressProbe::PressProbe(QWebEngineView& view, ScriptRunner runScript)
    : QObject(&view), view_(view), runScript_(std::move(runScript))
{
    look_.setInterval(kLookEveryMs);
    connect(&look_, &QTimer::timeout, this, [this] { Look(); });
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(kGiveUpMs);
    connect(&giveUp_, &QTimer::timeout, this, [this] { Replay(); });
    Watch(&view_);
}

PressProbe::~PressProbe() = default;

void PressProbe::Watch(QObject* widget)
{
    widget->installEventFilter(this);
    for (QObject* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool PressProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            Watch(child);
        return false;
    }
    if (replaying_ || !IsMouseInput(*event))
        return false;
    if (!busy_ && !IsLeftPress(*event))
        return false;
    // The input after a held press waits with it, in its order.
    held_.emplace_back(watched, event->clone());
    if (!busy_)
        Begin(qobject_cast<QWidget*>(watched), static_cast<const QMouseEvent&>(*event));
    return true;
}

void PressProbe::Begin(QWidget* target, const QMouseEvent& press)
{
    busy_ = true;
    giveUp_.start();
    const QPoint at = target ? target->mapTo(&view_, press.position().toPoint()) : press.position().toPoint();
    const double zoom = view_.zoomFactor() > 0 ? view_.zoomFactor() : 1.0;
    pagePoint_ = QPointF(at) / zoom;
    area_ = QRect(at - QPoint(kRadius, kRadius), QSize(2 * kRadius + 1, 2 * kRadius + 1)).intersected(view_.rect());
    const int token = ++token_;
    runScript_(QStringLiteral("window.__qvProbeBegin ? window.__qvProbeBegin(%1, %2) : 0").arg(pagePoint_.x()).arg(pagePoint_.y()),
               [this, token](const QVariant& begun) {
                   if (token != token_ || !busy_)
                       return;
                   const QVariantList answer = begun.toList();
                   stages_ = answer.size() == 4 ? answer[0].toInt() : 0;
                   if (answer.size() == 4)
                       ground_ = qRgb(answer[1].toInt(), answer[2].toInt(), answer[3].toInt());
                   if (stages_ <= 0) {
                       Finish(stages_ < 0);
                       return;
                   }
                   Hide(kBaseline);
               });
}

void PressProbe::Hide(int stage)
{
    stage_ = stage;
    const int token = ++token_;
    runScript_(QStringLiteral("window.__qvProbeHide(%1, %2)").arg(stage).arg(token), [this, token](const QVariant& hidden) {
        if (token == token_ && busy_ && !hidden.toBool())
            Finish(false);
    });
}

void PressProbe::Drawn(int token)
{
    if (token != token_ || !busy_)
        return;
    // What is shown with nothing hidden, grabbed once the page has drawn a frame since the press (a
    // page just loaded may not have reached the screen yet).
    if (stage_ == kBaseline) {
        before_ = view_.grab(area_).toImage();
        if (OnlyGroundShown(before_, ground_))
            Finish(false);
        else
            Hide(0);
        return;
    }
    waited_.start();
    Look();
    if (busy_ && waited_.isValid())
        look_.start();
}

void PressProbe::Look()
{
    if (!busy_ || !waited_.isValid())
        return;
    const QImage now = view_.grab(area_).toImage();
    if (DrawnChangeSeen(before_, now)) {
        StageDone(true);
        return;
    }
    if (waited_.elapsed() >= kChangeWaitMs)
        StageDone(false);
}

void PressProbe::StageDone(bool changed)
{
    look_.stop();
    waited_.invalidate();
    if (stage_ == 0 && changed && stages_ > 1) {
        Hide(1);
        return;
    }
    // Seen: hiding the control changed the area, and hiding what lies over it (when anything does)
    // did not.
    Finish(stage_ == 0 ? changed : !changed);
}

void PressProbe::Finish(bool seen)
{
    look_.stop();
    waited_.invalidate();
    const int token = ++token_;
    runScript_(QStringLiteral("window.__qvProbeEnd ? window.__qvProbeEnd(%1, %2, %3) : 0")
                   .arg(pagePoint_.x())
                   .arg(pagePoint_.y())
                   .arg(seen ? QStringLiteral("true") : QStringLiteral("false")),
               [this, token](const QVariant&) {
                   if (token == token_)
                       Replay();
               });
}

void PressProbe::Replay()
{
    giveUp_.stop();
    look_.stop();
    waited_.invalidate();
    ++token_;
    busy_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held = std::move(held_);
    held_.clear();
    replaying_ = true;
    for (auto& [target, event] : held)
        if (target)
            QCoreApplication::sendEvent(target, event.get());
    replaying_ = false;
}

} // namespace qv
