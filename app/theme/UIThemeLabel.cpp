#include "app/theme/UIThemeLabel.h"

#include "app/GlobalSetting.h"
#include "app/theme/Theme.h"
#include "ui/render/UIRenderText.h"

namespace vr {

bool UIThemeLabel::SetAttribute(const std::string& name, const std::string& value) {
  // A colour set from outside lands in the renderer; the scheme's colour has
  // to be laid over it again at the next paint.
  if (name == "clr" || name == "txtattr") colouredFor_ = -1;
  return UILabel::SetAttribute(name, value);
}

void UIThemeLabel::Paint(UIGraphics& g) {
  const bool white = GetGlobalSetting().themeclr;
  if (colouredFor_ != (white ? 1 : 0)) {
    TextRender()->SetProp("clr", white ? kThemeTextWhite : kThemeTextDark);
    colouredFor_ = white ? 1 : 0;
  }
  UILabel::Paint(g);
}

}  // namespace vr
