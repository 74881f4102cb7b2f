#pragma once

namespace vr {

// Registers the pages' classes for layout documents (PageNote, PageBirthDay,
// the class entries, the rows, TimeComBo).
void RegisterPageControls();

}  // namespace vr
