#pragma once
// The share kit: hands a picture, a subject, a text and an address to the system's share sheet
// and says how it ended. The desktop's sheet is a popup of its own canvas, "ShareSheet" (sort
// order kPopupSortOrder), built as
//   ShareSheet/Blocker                dims and swallows the pointer over the screen beneath
//   ShareSheet/Window/Title           the subject
//   ShareSheet/Window/Clipboard       copies the text and the address (target "Clipboard")
//   ShareSheet/Window/DesktopFolder   writes the picture and "<subject>.txt" (the text and the
//                                     address) into the desktop folder (target "DesktopFolder")
//   ShareSheet/Window/Cancel          ends without sharing
// A share that could not be done (nothing written, the clipboard refused) ends as NotShared,
// with the reason in the log. The sheet belongs to the current scene: a scene change removes
// it, and the caller hears Unknown.
#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Object;

enum class ShareResult { Unknown, Shared, NotShared };

struct ShareRequest {
    /// A picture file to share; empty to share the text and the address alone.
    std::string filePath = {};
    std::string subject = {};
    std::string text = {};
    std::string url = {};
};

using ShareCallback = std::function<void(ShareResult result, std::string target)>;

/// Reach it with world.service<ShareSheet>().
class ShareSheet : public Service {
public:
    static constexpr int kPopupSortOrder = 1100;

    using Service::Service;

    /// Shows the sheet; `callback` runs once, when it ends. While a sheet is open another
    /// share ends at once as NotShared.
    void share(ShareRequest request, ShareCallback callback);
    bool isShowing() const;
    Object* popup() const;

    /// The sheet's buttons.
    void chooseClipboard();
    void chooseDesktopFolder();
    void cancel();

    /// Where the clipboard goes: the window backend sets the system clipboard; without one the
    /// text is kept here (clipboardText()).
    void setClipboardWriter(std::function<bool(const std::string&)> writer) {
        m_clipboard = std::move(writer);
    }
    const std::string& clipboardText() const { return m_clipboardText; }

    void frameUpdate() override;

private:
    void finish(ShareResult result, std::string target);
    std::string sharedText() const;

    ShareRequest m_request;
    ShareCallback m_callback;
    Ref<Object> m_popup;
    std::function<bool(const std::string&)> m_clipboard;
    std::string m_clipboardText;
};

} // namespace engine
