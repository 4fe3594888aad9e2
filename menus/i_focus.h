#pragma once

// Optional on a main-menu screen: told when the screen comes to the front (true) and when a
// popup covers it (false).
class IFocus {
public:
    virtual ~IFocus() = default;
    virtual void OnFocusMenu(bool value) = 0;
};
