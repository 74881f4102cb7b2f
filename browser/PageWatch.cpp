/*
 * Connects an injected page script to the host window. PageWatchScript is JavaScript that reports
 * the pointer's cursor, the caret box and copied text as JSON through __vesko_host.
 * ParsePageNotice checks each such payload and turns it into a PageNotice, CursorIdForCss maps a
 * reported CSS cursor keyword to a cursor id, and PasteExpression builds the script that pastes
 * text into the page. The script sends only on change, and the parser rejects oversized, deep or
 * malformed payloads.
 */
#include "browser/PageWatch.h"

#include <json/value.h>
#include <json/writer.h>

#include <cmath>
#include <utility>

#include "browser/JsonField.h"
#include "net/JsonRead.h"
#include "ui/core/UIMessages.h"

namespace vr {

namespace {

// Win32 cursor ids the host window maps to its shapes.
constexpr int kIBeamCursor = 32513;
constexpr int kSizeNWSECursor = 32642;
constexpr int kSizeNESWCursor = 32643;
constexpr int kSizeWECursor = 32644;
constexpr int kSizeNSCursor = 32645;
constexpr int kSizeAllCursor = 32646;
constexpr int kNoCursor = 32648;

// A coordinate of the caret: a finite number within reach of a window.
bool Coordinate(const Json::Value& v, int* out) {
  // Integers and reals are both accepted. The 1e6 bound keeps lround's result inside int: 12.5
  // gives 13 and -0.4 gives 0, while NaN and infinity are refused.
  if (!v.isNumeric()) return false;
  const double d = v.asDouble();
  if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
  *out = static_cast<int>(std::lround(d));
  return true;
}

}  // namespace

// Built once as a function-local static, so every call returns the same string.
const std::string& PageWatchScript() {
  // The script guards itself with __vesko_watching, so injecting it twice installs its listeners
  // once. The cursor is the last entry of the element's computed cursor list; "auto" becomes
  // "text" over editable fields, or over a glyph found by probing the characters on either side of
  // the point, and "default" otherwise. The caret is sent as [x, y, width, height], rounded, with
  // all zeros when no field or editable content has focus. Each notice is sent only when it
  // differs from the last one.
  static const std::string script = R"JS((function () {
  if (window.__vesko_watching) return;
  window.__vesko_watching = true;
  function send(notice) {
    try { __vesko_host(JSON.stringify(notice)); } catch (e) {}
  }
  function isField(el) {
    if (!el || el.disabled || el.readOnly) return false;
    if (el.tagName === 'TEXTAREA') return true;
    if (el.tagName !== 'INPUT') return false;
    return ['text', 'search', 'url', 'tel', 'email', 'password', 'number'].indexOf(el.type) >= 0;
  }
  function editable(el) { return isField(el) || (el && el.isContentEditable); }

  // The pointer: what the element under it asks for in CSS; where it asks
  // for nothing ("auto"), a text cursor over text and editable fields, the
  // arrow elsewhere, as a browser shows it.
  function overText(x, y) {
    var r = document.caretRangeFromPoint && document.caretRangeFromPoint(x, y);
    if (!r || r.startContainer.nodeType !== 3) return false;
    var node = r.startContainer, probe = document.createRange();
    for (var i = Math.max(0, r.startOffset - 1); i <= r.startOffset && i < node.length; ++i) {
      probe.setStart(node, i);
      probe.setEnd(node, i + 1);
      var boxes = probe.getClientRects();
      for (var j = 0; j < boxes.length; ++j) {
        var b = boxes[j];
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
      }
    }
    return false;
  }
  function cursorAt(e) {
    var el = e.target;
    if (!(el instanceof Element)) return 'default';
    var list = (getComputedStyle(el).cursor || 'auto').split(',');
    var c = list[list.length - 1].trim();
    if (c !== 'auto') return c;
    return editable(el) || overText(e.clientX, e.clientY) ? 'text' : 'default';
  }
  var shown = '';
  addEventListener('mousemove', function (e) {
    var c = cursorAt(e);
    if (c !== shown) { shown = c; send({ cursor: c }); }
  }, true);

  // The caret: measured in the field with the text before it, or the
  // selection's box in editable content.
  var canvas = null;
  function textWidth(style, text) {
    canvas = canvas || document.createElement('canvas');
    var g = canvas.getContext('2d');
    g.font = style.font;
    return g.measureText(text).width;
  }
  function fieldCaret(el) {
    var s = getComputedStyle(el), box = el.getBoundingClientRect();
    var before = el.value.substring(0, el.selectionEnd || 0);
    if (el.type === 'password') before = before.replace(/./g, '\u2022');
    var lines = before.split('\n');
    var lineHeight = parseFloat(s.lineHeight) || parseFloat(s.fontSize) * 1.2;
    var left = box.left + parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft);
    var x = left + textWidth(s, lines[lines.length - 1]) - el.scrollLeft;
    var y;
    if (el.tagName === 'TEXTAREA')
      y = box.top + parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop) +
          (lines.length - 1) * lineHeight - el.scrollTop;
    else
      y = box.top + (box.height - lineHeight) / 2;
    return [Math.min(x, box.right), y, 1, lineHeight];
  }
  function caret() {
    var el = document.activeElement;
    if (isField(el)) return fieldCaret(el);
    if (!el || !el.isContentEditable) return [0, 0, 0, 0];
    var sel = getSelection();
    if (!sel.rangeCount) return [0, 0, 0, 0];
    var r = sel.getRangeAt(0).cloneRange();
    r.collapse(false);
    var b = r.getClientRects()[0] || el.getBoundingClientRect();
    return [b.left, b.top, 1, b.height];
  }
  var placed = '';
  function report() {
    var c = caret().map(Math.round);
    var key = c.join(',');
    if (key !== placed) { placed = key; send({ caret: c }); }
  }
  ['focusin', 'focusout', 'input', 'keyup', 'mouseup', 'scroll'].forEach(function (type) {
    addEventListener(type, function () { setTimeout(report, 0); }, true);
  });
  document.addEventListener('selectionchange', report);

  // Copied text: what the page put into the event, or else the selection.
  // A password field gives nothing, as in any browser.
  function copied(e) {
    var el = document.activeElement, text = '';
    if (e.defaultPrevented && e.clipboardData) {
      text = e.clipboardData.getData('text/plain');
    } else if (el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA')) {
      if (el.type === 'password') return;
      if (typeof el.selectionStart === 'number')
        text = el.value.substring(el.selectionStart, el.selectionEnd);
    } else {
      text = String(getSelection());
    }
    if (text) send({ copy: text });
  }
  addEventListener('copy', copied, false);
  addEventListener('cut', copied, false);
})();)JS";
  return script;
}

bool ParsePageNotice(const std::string& payload, PageNotice* out) {
  Json::Value notice;
  // The size is checked before parsing, and the limit of 4 given to ReadJson bounds the nesting.
  if (payload.size() > kMaxNoticeBytes || !ReadJson(payload, &notice, 4) || !notice.isObject())
    return false;
  PageNotice n;
  // The kinds are tried in order: cursor, then caret, then copy. A payload holding both cursor and
  // caret counts as a cursor, and a member of the wrong type falls through to the next kind.
  if (const Json::Value& cursor = Field(notice, "cursor"); cursor.isString()) {
    n.kind = PageNotice::Kind::kCursor;
    n.cursor = cursor.asString();
    // A cursor keyword must be 1 to 64 characters long.
    if (n.cursor.empty() || n.cursor.size() > 64) return false;
  } else if (const Json::Value& caret = Field(notice, "caret"); caret.isArray()) {
    n.kind = PageNotice::Kind::kCaret;
    // Exactly four coordinates are required, with a non-negative width and height; the script's
    // [0,0,0,0] for "no caret" passes.
    if (caret.size() != 4 || !Coordinate(caret[0], &n.x) || !Coordinate(caret[1], &n.y) ||
        !Coordinate(caret[2], &n.width) || !Coordinate(caret[3], &n.height) || n.width < 0 ||
        n.height < 0)
      return false;
  } else if (const Json::Value& copy = Field(notice, "copy"); copy.isString()) {
    n.kind = PageNotice::Kind::kCopy;
    // Any string is accepted here, even an empty one; kMaxNoticeBytes bounds its length.
    n.text = copy.asString();
  } else {
    return false;
  }
  *out = std::move(n);
  return true;
}

int CursorIdForCss(const std::string& keyword) {
  static const std::pair<const char*, int> kShapes[] = {
      {"pointer", uicursor::kHand},     {"text", kIBeamCursor},
      {"vertical-text", kIBeamCursor},  {"wait", uicursor::kWait},
      {"progress", uicursor::kWait},    {"crosshair", uicursor::kCross},
      {"cell", uicursor::kCross},       {"move", kSizeAllCursor},
      {"all-scroll", kSizeAllCursor},   {"grab", kSizeAllCursor},
      {"grabbing", kSizeAllCursor},     {"not-allowed", kNoCursor},
      {"no-drop", kNoCursor},           {"ew-resize", kSizeWECursor},
      {"col-resize", kSizeWECursor},    {"e-resize", kSizeWECursor},
      {"w-resize", kSizeWECursor},      {"ns-resize", kSizeNSCursor},
      {"row-resize", kSizeNSCursor},    {"n-resize", kSizeNSCursor},
      {"s-resize", kSizeNSCursor},      {"nwse-resize", kSizeNWSECursor},
      {"nw-resize", kSizeNWSECursor},   {"se-resize", kSizeNWSECursor},
      {"nesw-resize", kSizeNESWCursor}, {"ne-resize", kSizeNESWCursor},
      {"sw-resize", kSizeNESWCursor},
  };
  // Matching is exact and case-sensitive; any keyword not in the table, such as "default" or
  // "auto", maps to the arrow.
  for (const auto& [css, id] : kShapes)
    if (keyword == css) return id;
  return uicursor::kArrow;
}

std::string PasteExpression(const std::string& text) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = false;  // U+2028 and friends stay escaped
  // The text becomes a JSON string literal that is passed to the function, so quotes and
  // backslashes cannot end the script early: a"b is passed as "a\"b". A cancelable paste event
  // carrying the text goes to the focused element, or to the body when nothing has focus.
  // insertText runs only when no handler cancelled the event, so a page that handles paste itself
  // is not given the text twice.
  return R"JS((function (text) {
  var el = document.activeElement || document.body;
  var data = new DataTransfer();
  data.setData('text/plain', text);
  var e = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true, composed: true });
  if (el.dispatchEvent(e)) document.execCommand('insertText', false, text);
})()JS" + Json::writeString(builder, Json::Value(text)) +
         ")";
}

}  // namespace vr
