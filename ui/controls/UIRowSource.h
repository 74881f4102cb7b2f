#pragma once

namespace vr {

class UIControl;

// What a list that shows many rows of one height asks of its owner: a fresh
// row control, and the filling of a row control with the data of row
// `index`. The list makes controls only for the rows in view and fills them
// anew as it scrolls, so a control may show many rows in turn.
class UIRowSource {
 public:
  // A new row control (the list takes over the caller's reference).
  virtual UIControl* NewRow() = 0;
  virtual void FillRow(UIControl* row, int index) = 0;

 protected:
  ~UIRowSource() = default;
};

}  // namespace vr
