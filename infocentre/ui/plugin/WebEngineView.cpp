// The web engine's plug-in: pages on Qt WebEngine, their forms caught by an injected script and posted
// over a web channel, every navigation and request put to the HTML control. Built as a library of its
// own, so that the program loads the engine only when the first document window opens.
#include "infocentre/ui/HtmlEngine.h"
#include "infocentre/ui/plugin/PressProbe.h"

#include <QCoreApplication>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlScheme>
#include <QTimer>
#include <QWebEngineView>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <unistd.h>

namespace qv {
namespace {

// What a page's renderer may hold. The engine bounds the script heap itself (the flag, which ends the
// renderer past it); what a page takes outside that heap (array buffers, images) is watched here, and
// a renderer past the limit is ended, as the engine ends one out of memory.
constexpr char kScriptHeapFlag[] = "--js-flags=--max-old-space-size=512";
// That is 1024 × 1024 KB, one gibibyte of resident memory. CheckRenderer compares against it every
// kRendererCheckMs, that is every 250 ms.
constexpr long kRendererLimitKb = 1024L * 1024;
constexpr int kRendererCheckMs = 250;

// The resident memory of a process in kilobytes; 0 when it cannot be read.
long ResidentKb(qint64 pid)
{
    // Reads the Linux /proc status file of the process. A line such as "VmRSS:   123456 kB" gives
    // atol the text after the 6-character prefix; atol skips the spaces and stops at " kB",
    // returning 123456.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    // A vanished process or a missing VmRSS line gives 0, which CheckRenderer counts as under the
    // limit.
    return 0;
}

// Runs in a world of its own, which the page's scripts cannot reach: only here is the channel to the
// program. It notes the user's own acts and lets a "qv:" link, a web link or a form reach the program
// only when the user acted on that link or on a control of that form. An act is a click the pointer
// made on what it clicked, or Enter or Space on the control the user focused (by a click or Tab):
// other keys are no act, and a control the page focused by itself is not the user's, so a page
// cannot turn an arrow pressed to scroll into a submission. Form fields go URL-encoded in document
// order (the engine cannot hand a navigation's request body over). It also reports whether the
// focus is in a form field, which decides what typed keys do.
const char* const kFormScript = R"JS(
(function () {
  if (window.__qvForms) return;
  window.__qvForms = true;
  var bridge = null;
  var act = null;
  var userFocus = null;
  function focusableOf(node) {
    return node && node.closest ? node.closest('a[href], area[href], button, input, select, textarea, [tabindex]') : null;
  }
  function isUsers(node) { return !!userFocus && node === userFocus && document.activeElement === userFocus; }
  // Whether the user could see what they clicked where they clicked it: the link or control (for a
  // map's area, its picture) has a size, is not hidden, is not transparent or nearly so, is the
  // topmost thing at that point, and draws something there: its background, a border the point is
  // on, or a letter of its own text under the point of a size and contrast a reader sees. A colour
  // or picture anywhere else in it, or text pushed off the screen or shrunk to a pixel, is not what
  // the user clicked, so a page cannot lay such a control over its text to take a click meant for it.
  var kLeastOpacity = 0.5;
  var kLeastTextHeight = 6, kLeastTextWidth = 2, kLeastContrast = 1.5, kSlack = 2;
  function alphaOf(colour) {
    var m = /^rgba?\(([^)]*)\)$/.exec(colour || '');
    if (!m) return 1;
    var parts = m[1].split(/[\s,\/]+/);
    return parts.length > 3 ? parseFloat(parts[3]) : 1;
  }
  function opacityOf(node) {
    var o = 1;
    for (var e = node; e && e.nodeType == 1; e = e.parentElement) {
      var cs = getComputedStyle(e);
      o *= parseFloat(cs.opacity);
      var f = /opacity\(([\d.]+)(%?)\)/.exec(cs.filter || '');
      if (f) o *= parseFloat(f[1]) / (f[2] ? 100 : 1);
    }
    return o;
  }
  function within(x, y, r, slack) {
    return x >= r.left - slack && x <= r.right + slack && y >= r.top - slack && y <= r.bottom + slack;
  }
  // A picture paints; a gradient only where one of its colours is not see-through.
  function backgroundImagePaints(image) {
    if (!image || image == 'none') return false;
    if (/url\(/.test(image)) return true;
    var colours = image.match(/(rgba?|hsla?|hwb|lab|lch|oklab|oklch|color)\([^)]*\)/g) || [];
    return colours.some(function (c) {
      var slash = /\/\s*([\d.]+)(%?)\s*\)$/.exec(c);
      var a = slash ? parseFloat(slash[1]) / (slash[2] ? 100 : 1) : alphaOf(c);
      return a >= kLeastOpacity;
    });
  }
  // A small bordered box reads as a button wherever it is clicked; a large one only as a frame, seen
  // on its edge.
  function borderAt(e, cs, x, y) {
    var r = e.getBoundingClientRect();
    var small = r.width <= innerWidth / 3 && r.height <= innerHeight / 3;
    return ['Top', 'Right', 'Bottom', 'Left'].some(function (side) {
      var width = parseFloat(cs['border' + side + 'Width']);
      if (!(width > 0) || /^(none|hidden)$/.test(cs['border' + side + 'Style']) ||
          alphaOf(cs['border' + side + 'Color']) < kLeastOpacity) return false;
      if (small) return true;
      var edge = {Top: y - r.top, Bottom: r.bottom - y, Left: x - r.left, Right: r.right - x}[side];
      return edge >= -kSlack && edge <= width + kSlack;
    });
  }
  function luminance(colour) {
    var m = /^rgba?\(([^)]*)\)$/.exec(colour || '');
    if (!m) return null;
    var c = m[1].split(/[\s,\/]+/).slice(0, 3).map(function (v) {
      v = parseFloat(v) / 255;
      return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  }
  // Whether text of this colour stands out from what is behind it; behind a picture it is taken as
  // seen, since the picture's colours are not known here.
  function contrasts(e, colour) {
    var behind = 'rgb(255, 255, 255)';
    for (var b = e; b && b.nodeType == 1; b = b.parentElement) {
      var bs = getComputedStyle(b);
      if (backgroundImagePaints(bs.backgroundImage)) return true;
      if (alphaOf(bs.backgroundColor) >= kLeastOpacity) { behind = bs.backgroundColor; break; }
    }
    var a = luminance(colour), c = luminance(behind);
    if (a === null || c === null) return true;
    return (Math.max(a, c) + 0.05) / (Math.min(a, c) + 0.05) >= kLeastContrast;
  }
  function inkShows(e) {
    var cs = getComputedStyle(e);
    return cs.visibility == 'visible' && alphaOf(cs.color) >= kLeastOpacity && opacityOf(e) >= kLeastOpacity &&
           contrasts(e, cs.color);
  }
  function readable(r) { return r.width >= kLeastTextWidth && r.height >= kLeastTextHeight; }
  // The letter of `shown`'s own text under the point, if one is there and can be read.
  function letterAt(shown, x, y) {
    var caret = document.caretRangeFromPoint(x, y);
    var node = caret && caret.startContainer;
    if (!node || node.nodeType != 3 || !shown.contains(node) || !inkShows(node.parentElement)) return false;
    var range = document.createRange();
    for (var i = Math.max(0, caret.startOffset - 1); i < Math.min(node.length, caret.startOffset + 1); ++i) {
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      if (Array.prototype.some.call(range.getClientRects(), function (r) { return readable(r) && within(x, y, r, kSlack); }))
        return true;
    }
    return false;
  }
  // A button's caption drawn by the engine itself: centred in its box, moved by its indent.
  var measure = null;
  function captionAt(e, x, y) {
    if (!e.value || !inkShows(e)) return false;
    var cs = getComputedStyle(e);
    measure = measure || document.createElement('canvas').getContext('2d');
    measure.font = cs.font;
    var width = measure.measureText(e.value).width, height = parseFloat(cs.fontSize);
    var r = e.getBoundingClientRect();
    var left = r.left + parseFloat(cs.borderLeftWidth) + parseFloat(cs.paddingLeft);
    var right = r.right - parseFloat(cs.borderRightWidth) - parseFloat(cs.paddingRight);
    var x0 = (left + right - width) / 2 + (parseFloat(cs.textIndent) || 0), y0 = r.top + (r.height - height) / 2;
    var box = {left: x0, right: x0 + width, top: y0, bottom: y0 + height, width: width, height: height};
    return readable(box) && within(x, y, box, kSlack);
  }
  // A field to type in counts as painted however it is styled: a click on it is no act by itself.
  function paintsAt(e, x, y) {
    var cs = getComputedStyle(e);
    if (/^(IMG|SVG|svg|CANVAS|VIDEO|OBJECT|EMBED|SELECT|TEXTAREA)$/.test(e.tagName)) return true;
    if (e.tagName == 'INPUT' && !/^(submit|button|reset)$/.test(e.type)) return true;
    if (alphaOf(cs.backgroundColor) >= kLeastOpacity || backgroundImagePaints(cs.backgroundImage) || borderAt(e, cs, x, y))
      return true;
    return e.tagName == 'INPUT' && captionAt(e, x, y);
  }
  function pictureOf(area) {
    var map = area.closest('map');
    return map && map.name ? document.querySelector('img[usemap="#' + CSS.escape(map.name) + '"]') : null;
  }
  function controlAt(node) {
    return node && node.closest ? node.closest('a[href], area[href], button, input, select, textarea, label') || node : null;
  }
  function shownAt(node, x, y) {
    var shown = controlAt(node);
    if (shown && shown.tagName == 'AREA') shown = pictureOf(shown);
    if (!shown || shown.nodeType != 1) return false;
    var r = shown.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) return false;
    if (getComputedStyle(shown).visibility != 'visible' || opacityOf(shown) < kLeastOpacity) return false;
    var top = document.elementFromPoint(x, y);
    if (!top || !(top === shown || shown.contains(top))) return false;
    for (var e = top; e; e = e === shown ? null : e.parentElement)
      if (paintsAt(e, x, y)) return true;
    return letterAt(shown, x, y);
  }
  function noteKey(ev) {
    if (!ev.isTrusted) return;
    var key = ev.key == 'Enter' || ev.key == ' ' ? ev.key : '';
    act = key && isUsers(ev.target) ? {target: ev.target, key: key, time: performance.now()} : null;
  }
  // A click the pointer made counts when the control was seen both where it was pressed and where it
  // was released: a page that shows a control only once the button is down has not shown it to the
  // user who pressed. A click the keyboard made (detail 0) counts only on the control the user
  // focused; elsewhere (the default button Enter in a field presses) the key's own act stands.
  var pressed = null;
  function noteClick(ev) {
    if (!ev.isTrusted) return;
    if (ev.detail > 0) {
      var seen = !!pressed && pressed === controlAt(ev.target) && shownAt(ev.target, ev.clientX, ev.clientY);
      act = seen ? {target: ev.target, key: 'click', time: performance.now()} : null;
    } else if (isUsers(ev.target)) {
      act = {target: ev.target, key: 'click', time: performance.now()};
    }
  }
  // Tab makes the control it moves to the user's, unless the page stopped the move or took the focus
  // elsewhere before the key came up.
  var tabbed = null;
  // What the program saw of a control before it let the press through (see PressProbe): the
  // control's own pixels around the point showed on the screen, and nothing was drawn over them.
  // Styles cannot say that (a mask, a blend mode, a filter or a veil each hide a control its own
  // way); the pixels can. A press the program did not look at is no act.
  var probe = null, verdict = null;
  function actionableAt(x, y) {
    var node = document.elementFromPoint(x, y);
    var c = node && node.closest ? node.closest('a[href], area[href], button, input, select, textarea, label') : null;
    if (c && c.tagName == 'AREA') c = pictureOf(c);
    return c && c.nodeType == 1 ? c : null;
  }
  function hideForProbe(e) {
    probe.saved.push([e, e.style.getPropertyValue('opacity'), e.style.getPropertyPriority('opacity'),
                      e.style.getPropertyValue('transition'), e.style.getPropertyPriority('transition')]);
    e.style.setProperty('transition', 'none', 'important');
    e.style.setProperty('opacity', '0', 'important');
  }
  function showAfterProbe() {
    if (!probe) return;
    probe.saved.reverse().forEach(function (s) {
      s[0].style.setProperty('opacity', s[1], s[2]);
      s[0].style.setProperty('transition', s[3], s[4]);
      if (!s[0].getAttribute('style')) s[0].removeAttribute('style');
    });
    probe.saved = [];
  }
  // What is painted over the control at the point, whether it takes the pointer or not.
  function overlaysAt(control, x, y) {
    var forced = [];
    Array.prototype.forEach.call(document.querySelectorAll('*'), function (e) {
      if (getComputedStyle(e).pointerEvents != 'none') return;
      forced.push([e, e.style.getPropertyValue('pointer-events'), e.style.getPropertyPriority('pointer-events')]);
      e.style.setProperty('pointer-events', 'auto', 'important');
    });
    var stack = document.elementsFromPoint(x, y);
    forced.forEach(function (f) {
      f[0].style.setProperty('pointer-events', f[1], f[2]);
      if (!f[0].getAttribute('style')) f[0].removeAttribute('style');
    });
    var above = [];
    for (var i = 0; i < stack.length && stack[i] !== control; ++i)
      if (!control.contains(stack[i]) && !stack[i].contains(control)) above.push(stack[i]);
    return i < stack.length ? above : [];
  }
  // The page's own ground: what an area shows where nothing is drawn on it.
  function groundColour() {
    var grounds = [document.body, document.documentElement];
    for (var i = 0; i < grounds.length; ++i) {
      var c = grounds[i] && getComputedStyle(grounds[i]).backgroundColor;
      var m = c && /^rgba?\(([^)]*)\)$/.exec(c);
      if (m && alphaOf(c) >= kLeastOpacity) return m[1].split(/[\s,\/]+/).slice(0, 3).map(Number);
    }
    return [255, 255, 255];
  }
  // A field to type in: a click on it is no act by itself (what is typed, or Enter, is the user's).
  function typedIn(e) {
    return e.tagName == 'TEXTAREA' || e.tagName == 'SELECT' ||
           (e.tagName == 'INPUT' && !/^(submit|button|reset|image)$/.test(e.type));
  }
  // The stages to look at (0 for no control under the point, -1 for a field, taken as seen) and the
  // page's ground colour.
  window.__qvProbeBegin = function (x, y) {
    showAfterProbe();
    var control = actionableAt(x, y);
    if (control && typedIn(control)) {
      probe = null;
      return [-1].concat(groundColour());
    }
    probe = control ? {control: control, overlays: overlaysAt(control, x, y), saved: []} : null;
    return [probe ? probe.overlays.length + 1 : 0].concat(groundColour());
  };
  // Hides the control (stage 0), what lies over it (stage 1) or nothing (the baseline, -1), and says
  // when a frame has been drawn so.
  window.__qvProbeHide = function (stage, token) {
    showAfterProbe();
    if (!probe) return false;
    (stage == 0 ? [probe.control] : stage == 1 ? probe.overlays : []).forEach(hideForProbe);
    requestAnimationFrame(function () { requestAnimationFrame(function () { if (bridge) bridge.probeDrawn(token); }); });
    return true;
  };
  window.__qvProbeEnd = function (x, y, seen) {
    showAfterProbe();
    probe = null;
    verdict = {x: x, y: y, seen: seen};
    return true;
  };
  function seenByProgram(ev) {
    var v = verdict;
    verdict = null;
    return !!v && v.seen && Math.abs(v.x - ev.clientX) <= 2 && Math.abs(v.y - ev.clientY) <= 2;
  }
  // Registered before any of the page's own scripts run, so the press is judged before the page's
  // handlers can change what is under it.
  window.addEventListener('mousedown', function (ev) {
    if (!ev.isTrusted) return;
    var seen = seenByProgram(ev);
    pressed = seen && shownAt(ev.target, ev.clientX, ev.clientY) ? controlAt(ev.target) : null;
    userFocus = pressed ? focusableOf(ev.target) : null;
  }, true);
  window.addEventListener('keydown', function (ev) {
    noteKey(ev);
    if (ev.isTrusted && ev.key == 'Tab') tabbed = {key: ev, to: null};
  }, true);
  window.addEventListener('focusin', function (ev) { if (tabbed && !tabbed.to) tabbed.to = ev.target; }, true);
  window.addEventListener('keyup', function (ev) {
    if (!ev.isTrusted || ev.key != 'Tab' || !tabbed) return;
    userFocus = !tabbed.key.defaultPrevented && tabbed.to === document.activeElement ? tabbed.to : null;
    tabbed = null;
  }, true);
  // The user's last act, once, when `accepts` takes it and it is no older than a second.
  function take(accepts) {
    var a = act;
    act = null;
    return !!a && performance.now() - a.time < 1000 && accepts(a);
  }
  // A form goes on an act on one of its submit buttons (the one that submits it, when the engine
  // names it), or on Enter in one of its fields. A plain button does not submit: a page that submits
  // by script after a click on one has not been asked to by the user.
  function controlOf(form, submitter) {
    return function (a) {
      var c = a.target && a.target.closest ? a.target.closest('button, input') : null;
      if (!c || !(c.form === form || form.contains(c))) return false;
      if (c.type == 'submit' || c.type == 'image') return !submitter || c === submitter;
      return a.key == 'Enter' && c.tagName == 'INPUT' && !/^(button|reset)$/.test(c.type);
    };
  }
  function verbOf(form, submitter) {
    return (submitter && submitter.getAttribute('formaction')) || form.getAttribute('action') || '';
  }
  function isProgramLink(href) { return /^(qv:|https?:)/i.test(href); }
  function fieldsOf(form) { return new URLSearchParams(new FormData(form)).toString(); }
  function send(form, submitter) {
    var action = verbOf(form, submitter);
    if (/^qv:/i.test(action)) { bridge.submit(action, fieldsOf(form)); return; }
    var get = (form.getAttribute('method') || 'get').toLowerCase() == 'get';
    bridge.follow(new URL(action, document.baseURI).href + (get ? '?' + fieldsOf(form) : ''));
  }
  function inField() {
    var e = document.activeElement;
    if (!e) return false;
    var t = e.tagName;
    if (t == 'TEXTAREA' || t == 'SELECT' || t == 'OPTION' || t == 'BUTTON') return true;
    if (t != 'INPUT') return false;
    var y = (e.type || 'text').toLowerCase();
    return y != 'hidden' && y != 'image';
  }
  // A "qv:" link is the program's verb (a navigation the engine cancels would leave the page
  // blank). A script's click counts as the page's own navigation, which reaches only the harmless
  // verbs.
  window.addEventListener('click', function (ev) {
    noteClick(ev);
    var a = ev.target.closest ? ev.target.closest('a[href], area[href]') : null;
    if (!a || !isProgramLink(a.getAttribute('href'))) return;
    ev.preventDefault();
    var href = a.getAttribute('href');
    href = /^qv:/i.test(href) ? href : a.href;
    if (!bridge) return;
    if (ev.isTrusted && take(function (act) { return a.contains(act.target); }))
      bridge.follow(href);
    else
      bridge.pageLink(href);
  }, true);
  document.addEventListener('submit', function (ev) {
    var form = ev.target;
    if (!isProgramLink(verbOf(form, ev.submitter))) return;
    ev.preventDefault();
    if (take(controlOf(form, ev.submitter)) && bridge) send(form, ev.submitter);
  }, true);
  // The page's form.submit() of a "qv:" form, announced by the page's own world.
  document.addEventListener('qvsubmit', function (ev) {
    var form = ev.target;
    if (form instanceof HTMLFormElement && take(controlOf(form)) && bridge) send(form, null);
  }, true);
  document.addEventListener('focusin', function () { if (bridge) bridge.focusChanged(inField()); }, true);
  document.addEventListener('focusout', function () {
    setTimeout(function () { if (bridge) bridge.focusChanged(inField()); }, 0);
  }, true);
  document.addEventListener('contextmenu', function (ev) { ev.preventDefault(); }, true);
  window.__qvBridge = function (b) { bridge = b; };
})();
)JS";

// The channel's end in the program's world, once the page's document is there to carry it.
const char* const kChannelScript = R"JS(
new QWebChannel(qt.webChannelTransport, function (channel) { window.__qvBridge(channel.objects.qvForms); });
)JS";

// In the page's own world: form.submit() fires no submit event, so for a "qv:" form it announces
// itself instead; the program's world decides whether the user asked for it.
const char* const kSubmitShim = R"JS(
(function () {
  var plainSubmit = HTMLFormElement.prototype.submit;
  HTMLFormElement.prototype.submit = function () {
    if ((this.getAttribute('action') || '').indexOf('qv:') == 0)
      this.dispatchEvent(new CustomEvent('qvsubmit'));
    else
      plainSubmit.call(this);
  };
})();
)JS";

// The object the page's script talks to.
class HtmlFormBridge : public QObject {
    Q_OBJECT
public:
    // probeDrawn is forwarded with its token to the view's PressProbe. Its Drawn method ignores
    // any token that is not current.
    HtmlFormBridge(HtmlViewClient& client, std::function<void(int)> probeDrawn, QObject* parent)
        : QObject(parent), client_(client), probeDrawn_(std::move(probeDrawn))
    {
    }

public slots:
    // The form script calls follow only for a link the user acted on, so it reports
    // LinkSource::Click. pageLink reports a script's click, or one with no act behind it, as
    // LinkSource::Script, and the client decides what each may reach.
    void follow(const QString& url) { client_.LinkFollowed(url.toStdString(), LinkSource::Click, {}); }
    void pageLink(const QString& url) { client_.LinkFollowed(url.toStdString(), LinkSource::Script, {}); }
    // Only "qv:" form actions come here, with their fields URL-encoded as the post body. Web forms
    // arrive through follow, with their fields in the query.
    void submit(const QString& action, const QString& post) { client_.LinkFollowed(action.toStdString(), LinkSource::Submit, post.toStdString()); }
    // inField is true while the focus is in a text field, select, option or button. The script
    // sends it on each focusin and, after a zero-delay timeout, on each focusout.
    void focusChanged(bool inField) { client_.FormFieldFocused(inField); }
    void probeDrawn(int token) { probeDrawn_(token); }

private:
    HtmlViewClient& client_;
    std::function<void(int)> probeDrawn_;
};

// The page asks the control about every navigation before it is made.
class ClientPage : public QWebEnginePage {
public:
    ClientPage(HtmlViewClient& client, QObject* parent) : QWebEnginePage(parent), client_(client) {}

protected:
    // Every navigation, in the main frame or a sub-frame, is loaded only if the client answers
    // true. The navigation type is not passed on.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return client_.AllowNavigation(url, isMainFrame);
    }

    // A page's alert, confirm and prompt would each be a box over the whole program that a page
    // looping on them could show without end; a document has nothing to ask the user that way, so
    // they show nothing and answer "no".
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    HtmlViewClient& client_;
};

// Every request the page makes: a local file the control allows for its use, nothing from elsewhere.
class ContentRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    ContentRequestFilter(const HtmlViewClient& client, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), client_(client)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        // data and blob URLs pass without asking the client.
        if (url.scheme() == "data" || url.scheme() == "blob")
            return;
        // Anything that is not a local file, such as http or qv, is blocked outright. A local file
        // is blocked unless the client allows its path for the use the resource type maps to.
        info.block(!url.isLocalFile() || !client_.AllowRequest(url.toLocalFile().toStdString(), UseOf(info)));
    }

private:
    // Frames count as Page and the listed sub-resources as Resource. Every other type, such as XHR
    // or fetch, falls into ScriptRead.
    static ContentUse UseOf(const QWebEngineUrlRequestInfo& info)
    {
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        case QWebEngineUrlRequestInfo::ResourceTypeSubFrame: return ContentUse::Page;
        case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        case QWebEngineUrlRequestInfo::ResourceTypeScript:
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon: return ContentUse::Resource;
        default: return ContentUse::ScriptRead;
        }
    }

    const HtmlViewClient& client_;
};

class WebEngineHtmlView : public QWebEngineView, public HtmlView {
public:
    // The client is held by reference in the page, the bridge and the request filter, so it must
    // outlive the view.
    WebEngineHtmlView(HtmlViewClient& client, QWidget* parent) : QWebEngineView(parent)
    {
        // Together with the form script cancelling contextmenu events, this means no context menu
        // appears.
        setContextMenuPolicy(Qt::NoContextMenu);
        auto* page = new ClientPage(client, this);
        setPage(page);
        // Runs after setPage, so the settings and the request filter apply to the page that will
        // load the documents.
        LockDown(*page, client);

        // The channel lives in the program's own world: the page's scripts cannot call it.
        probe_ = new PressProbe(*this, [page](const QString& script, std::function<void(const QVariant&)> done) {
            page->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
        });
        auto* channel = new QWebChannel(page);
        // The bridge is owned by the channel. Its probeDrawn lambda calls probe_, which must
        // already be set, as it is on the line above.
        channel->registerObject("qvForms", new HtmlFormBridge(client, [this](int token) { probe_->Drawn(token); }, channel));
        page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
        // The form rules go in as the document is created, ahead of the page's own scripts; the
        // channel once the document is ready for it.
        QFile channelJs(":/qtwebchannel/qwebchannel.js");
        // The channel library comes from Qt's resources. It is prepended to kChannelScript so that
        // QWebChannel is defined when that script runs.
        channelJs.open(QIODevice::ReadOnly);
        // The form rules run at DocumentCreation, ahead of any page script, so their capture
        // listeners are registered first. The channel waits for DocumentReady. Until then bridge
        // is null and every bridge call is skipped.
        AddScript(*page, "qvForms", kFormScript, QWebEngineScript::DocumentCreation, QWebEngineScript::ApplicationWorld);
        AddScript(*page, "qvChannel", QString::fromUtf8(channelJs.readAll()) + kChannelScript,
                  QWebEngineScript::DocumentReady, QWebEngineScript::ApplicationWorld);
        // The shim runs in MainWorld because it must replace the HTMLFormElement prototype the
        // page's own scripts call.
        AddScript(*page, "qvSubmit", kSubmitShim, QWebEngineScript::DocumentCreation, QWebEngineScript::MainWorld);

        connect(this, &QWebEngineView::loadFinished, this, [&client](bool ok) { client.DocumentComplete(ok); });
        connect(page, &QWebEnginePage::renderProcessTerminated, this,
                [this, &client](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    // Only abnormal endings are reported, including the SIGKILL that CheckRenderer
                    // sends.
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        RendererEnded(client);
                });
        auto* watch = new QTimer(this);
        connect(watch, &QTimer::timeout, this, &WebEngineHtmlView::CheckRenderer);
        // The timer is parented to the view, so it stops when the view is destroyed.
        watch->start(kRendererCheckMs);
    }

    QWidget* Widget() override { return this; }
    void Navigate(const QUrl& url) override { setUrl(url); }
    QUrl Url() const override { return url(); }
    void Reload() override { reload(); }
    void Back() override { back(); }
    void SetZoom(double factor) override { setZoomFactor(factor); }
    double Zoom() const override { return zoomFactor(); }

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        // Without a world id the script runs in the page's main world, unlike the probe's scripts.
        if (done)
            page()->runJavaScript(script, std::move(done));
        else
            page()->runJavaScript(script);
    }

    void Find(const QString& text, bool backward, bool matchCase, std::function<void(int, int)> done) override
    {
        // Empty text clears the current highlight and does not call done.
        if (text.isEmpty()) {
            page()->findText({});
            return;
        }
        QWebEnginePage::FindFlags flags;
        if (backward)
            flags |= QWebEnginePage::FindBackward;
        if (matchCase)
            flags |= QWebEnginePage::FindCaseSensitively;
        // done gets the number of matches and the index of the active match. It may be empty,
        // which the lambda checks.
        page()->findText(text, flags, [done = std::move(done)](const QWebEngineFindTextResult& result) {
            if (done)
                done(result.numberOfMatches(), result.activeMatch());
        });
    }

private:
    void CheckRenderer()
    {
        const qint64 pid = page()->renderProcessPid();
        // No renderer yet gives a pid of 0 or less. Once this view has ended its renderer,
        // overLimit_ stops all further checks.
        if (pid <= 0 || overLimit_)
            return;
        // The pid is kept so RendererEnded can name the process even after it is gone.
        rendererPid_ = pid;
        if (ResidentKb(pid) < kRendererLimitKb)
            return;
        // Set before the kill, so that RendererEnded, reached through renderProcessTerminated,
        // reports the ending as over the limit.
        overLimit_ = true;
        ::kill(pid_t(pid), SIGKILL);
    }

    // Pages that share a renderer all lose it; the user hears of its end once.
    void RendererEnded(HtmlViewClient& client)
    {
        // lastEnded is a function static shared by every view. For example, two views lose
        // renderer 4321: the first sees lastEnded 0, tells the user and stores 4321; the second
        // sees 4321 and stays quiet. A view with no recorded pid always tells.
        static qint64 lastEnded = 0;
        const bool tell = rendererPid_ == 0 || rendererPid_ != lastEnded;
        lastEnded = rendererPid_;
        // The renderer counts as over the limit when this view killed it, or when the process
        // still reads at or above the limit.
        client.RendererEnded(overLimit_ || ResidentKb(rendererPid_) >= kRendererLimitKb, tell);
    }

    qint64 rendererPid_ = 0;
    bool overLimit_ = false;
    PressProbe* probe_ = nullptr;

    static void AddScript(QWebEnginePage& page, const QString& name, const QString& source,
                          QWebEngineScript::InjectionPoint point, quint32 world)
    {
        QWebEngineScript script;
        script.setName(name);
        script.setSourceCode(source);
        script.setInjectionPoint(point);
        script.setWorldId(world);
        // Sub-frames get neither the form rules nor the submit shim, nor the channel.
        script.setRunsOnSubFrames(false);
        page.scripts().insert(script);
    }

    static void LockDown(QWebEnginePage& page, const HtmlViewClient& client)
    {
        QWebEngineSettings* settings = page.settings();
        // The engine of this version stops a file page's own pictures and style sheet as well when
        // file pages may not reach other files; the request filter keeps the page to its folder instead.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        // Remote URLs are refused here as well as by the request filter.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        // Pages may not open windows, use the clipboard, load insecure content, raise the window
        // or autoplay media.
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
        settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
        settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
        // The filter is parented to the page and is consulted for every request the page makes.
        page.setUrlRequestInterceptor(new ContentRequestFilter(client, &page));
    }
};

class WebEngine : public HtmlEngine {
public:
    void Prepare() override
    {
        // Prepare does its work once per engine object, although CreateView calls it for every
        // view.
        if (prepared_)
            return;
        prepared_ = true;
        // "qv" links use path syntax, so a link such as "qv:open" is taken as a scheme followed by
        // a path.
        QWebEngineUrlScheme scheme("qv");
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // Its links are the program's verbs and load nothing, so they are given no access to files.
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
        // The engine's sandbox refuses to run for root (a CI machine); everyone else keeps it.
        if (geteuid() == 0)
            ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        // Read when the engine starts, which is after this. Script flags given by whoever runs the
        // program stand.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--js-flags")) {
            // "--foo" becomes "--foo --js-flags=--max-old-space-size=512", and an empty value
            // becomes the heap flag alone. A value that already has --js-flags is left as it is.
            flags += (flags.isEmpty() ? "" : " ") + QByteArray(kScriptHeapFlag);
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }

    HtmlView* CreateView(HtmlViewClient& client, QWidget* parent) override
    {
        Prepare();
        return new WebEngineHtmlView(client, parent);
    }

private:
    bool prepared_ = false;
};

} // namespace
} // namespace qv

// The exported C entry point. The static_assert ties its signature to HtmlEngineEntry. The engine
// is a function static, so there is one per process, built on the first call.
extern "C" __attribute__((visibility("default"))) qv::HtmlEngine* QvHtmlEngine()
{
    static_assert(std::is_same_v<decltype(&QvHtmlEngine), qv::HtmlEngineEntry>);
    static qv::WebEngine engine;
    return &engine;
}

#include "WebEngineView.moc"
