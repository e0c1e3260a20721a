#include "UI/UIClearScene.h"

// Placeholder bodies; the class's own work replaces them.
void UIClearScene::OnClickClear() {}
void UIClearScene::Hide() { UIBase::Hide(); }
