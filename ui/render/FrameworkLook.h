#pragma once
#include <cstdint>

namespace vr {

// The framework's own colours: what its controls, menus and boxes paint with
// where no attribute or style names a colour. Every colour the framework
// itself fixes is here, so its look changes in this one file. ARGB with
// alpha in the top byte, not premultiplied.
struct FrameworkLook {
  struct Text {
    uint32_t normal = 0xFF000000;     // a text renderer's colour until `clr` names one
    uint32_t disabled = 0xFF3C3C3C;   // the same for the disabled look
    uint32_t shadowInk = 0xFE101010;  // the text the soft shadow is computed from
    uint32_t highlight = 0xFFFF0000;  // the braced parts of highlight text
  } text;

  struct Edit {
    uint32_t text = 0xFF60656F;
    uint32_t hint = 0xFFB3B3B3;
    uint32_t selection = 0xFF0078D7;  // the desktop's highlight blue
    uint32_t selectedText = 0xFFFFFFFF;
    // Drawn with the difference operator, so white inverts what is below.
    uint32_t caret = 0xFFFFFFFF;
  } edit;

  struct ComboItem {
    uint32_t text = 0xFF60656F;
    uint32_t oddRow = 0xFFFCFDFF;
    uint32_t hover = 0xFFE4F1FE;
    uint32_t selected = 0xFFBBDCFD;
  } comboItem;

  struct Progress {
    uint32_t track = 0xFFEEEEEE;  // without a background picture
    uint32_t fill = 0xFF2BA245;   // without a foreground picture
  } progress;

  struct ScrollBar {
    uint32_t thumb = 0xB494A1AF;
    uint32_t thumbHover = 0xD294A1AF;
    uint32_t thumbPressed = 0xFF94A1AF;
  } scrollBar;

  struct Menu {
    uint32_t background = 0xFFFFFFFF;  // when the background picture cannot be read
    uint32_t highlight = 0xFFF0F5F9;
    uint32_t separator = 0xFFB1CBB6;
    uint32_t text = 0xFE66666D;
    uint32_t disabledText = 0xFEACA899;
  } menu;

  // The keyboard focus mark: a ring of two colours, so it shows on the dark
  // bars of one scheme as on the light ones of the other.
  struct Focus {
    uint32_t ring = 0xFF0078D7;  // the desktop's highlight blue, 2 pixels
    uint32_t halo = 0xFFFFFFFF;  // 1 pixel inside the ring
    int radius = 3;
  } focus;

  struct ToolTip {
    uint32_t background = 0xF2FFFFE1;
    uint32_t border = 0xFF767676;
    uint32_t text = 0xFF1E1E1E;
    uint32_t darkBackground = 0xF22B2B2B;  // the dark scheme's
    uint32_t darkBorder = 0xFFA0A0A0;
    uint32_t darkText = 0xFFF0F0F0;
  } toolTip;

  struct MessageBox {
    uint32_t text = 0xFF60656F;
    uint32_t defaultButtonText = 0xFFFFFFFF;  // on the last, coloured button
  } messageBox;
};

// The look the framework paints with.
const FrameworkLook& Look();

}  // namespace vr
