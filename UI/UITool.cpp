#include "UI/UITool.h"

// Placeholder bodies; the class's own work replaces them.
void UITool::Show() { UIBase::Show(); }
void UITool::Hide() { UIBase::Hide(); }
void UITool::SetUpBlockBuilder() {}
void UITool::OnClickRegisterButton() {}
