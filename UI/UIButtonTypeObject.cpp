#include "UI/UIButtonTypeObject.h"

// Placeholder bodies; the class's own work replaces them.
void UIButtonTypeObject::OnClick() {}
void UIButtonTypeObject::OnSelect() {}
void UIButtonTypeObject::OnDeselect() {}
