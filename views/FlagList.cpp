/*
 * Paints the day-flag dialog's list, and while it has no rows, the empty picture centred in it at
 * its own size.
 */
#include "views/FlagList.h"

#include "ui/render/SkinBitmap.h"
#include "ui/render/UIGraphics.h"
#include "ui/render/UIRenderImg.h"
#include "ui/resources/UIResLoader.h"

namespace vr {

void FlagList::Paint(UIGraphics& g) {
  UIScrollVertView::Paint(g);
  // Rows present means no picture; a missing or unloadable image draws nothing.
  if (RowCount() > 0) return;
  UIResLoader* loader = GetResLoader();
  SkinBitmap* picture = loader ? loader->GetImage(kEmptyPicture) : nullptr;
  if (!picture || !picture->Ok()) return;
  const int w = picture->Width(), h = picture->Height();
  DrawImagePart(g.Cairo(), picture->Surface(), UIRect::FromXYWH(0, 0, w, h),
                UIRect::FromXYWH((Width() - w) / 2, (Height() - h) / 2, w, h));
}

}  // namespace vr
