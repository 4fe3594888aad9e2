#pragma once

/// Registers the menus' button handlers and scene-wired operations with the named-operation
/// registry ("StartMenuManager.OnClick_MapSelection"), so that wired buttons and scripted
/// runs call them by name. Safe to call more than once.
void registerMenusOperations();
