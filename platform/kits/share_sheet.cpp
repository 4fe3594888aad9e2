/*
 * Runs one share at a time through a popup with clipboard, desktop folder and cancel buttons.
 * share stores the request and callback and builds the popup; each button handler does its work
 * and ends in finish, which removes the popup and reports the result. The popup reference doubles
 * as the open state, so the handlers do nothing once it is empty. If the popup disappears by
 * another way, the callback is still held, and frameUpdate notices this and reports Unknown.
 */
#include "platform/kits/share_sheet.h"

#include <filesystem>
#include <span>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "platform/core/world.h"
#include "platform/kits/kit_popup.h"
#include "platform/kits/localization.h"

namespace engine {

namespace {
const Color kChoice{0.36f, 0.72f, 0.26f, 1.0f};
const Color kCancel{0.8f, 0.3f, 0.25f, 1.0f};
} // namespace

bool ShareSheet::isShowing() const {
    return m_popup.get() != nullptr;
}

Object* ShareSheet::popup() const {
    return m_popup.get();
}

void ShareSheet::share(ShareRequest request, ShareCallback callback) {
    // The refused share hears back through its own callback, and the open sheet keeps its request
    // and callback untouched.
    if (isShowing()) {
        world().log().error("Share: a share sheet is already open; this share is not shown");
        if (callback)
            callback(ShareResult::NotShared, "");
        return;
    }
    m_request = std::move(request);
    m_callback = std::move(callback);
    Object& window = buildKitPopup(world(), "ShareSheet", kPopupSortOrder, {560, 420});
    // The reference is to the window's parent, the root of the popup, so that finish removes the
    // blocker together with the window.
    m_popup = Ref<Object>(window.parentObject());
    Text& title = addKitLabel(window, "Title", m_request.subject.empty() ? "Share" : m_request.subject,
                              RectSpec{.anchoredPosition = {0, 160}, .sizeDelta = {500, 60}}, 36);
    // Only the default title is localized; a subject given by the caller is shown as it stands.
    if (m_request.subject.empty())
        localizeKitText(title, kitword::kShare);
    localizeKitCaption(addKitButton(window, "Clipboard", "Copy to clipboard",
                                    RectSpec{.anchoredPosition = {0, 60}, .sizeDelta = {420, 70}}, kChoice,
                                    [this] { chooseClipboard(); }),
                       kitword::kCopyToClipboard);
    localizeKitCaption(addKitButton(window, "DesktopFolder", "Save to the desktop",
                                    RectSpec{.anchoredPosition = {0, -30}, .sizeDelta = {420, 70}}, kChoice,
                                    [this] { chooseDesktopFolder(); }),
                       kitword::kSaveToDesktop);
    localizeKitCaption(addKitButton(window, "Cancel", "Cancel",
                                    RectSpec{.anchoredPosition = {0, -140}, .sizeDelta = {240, 64}}, kCancel,
                                    [this] { cancel(); }),
                       kitword::kCancel);
}

std::string ShareSheet::sharedText() const {
    std::string text = m_request.text;
    // The address is joined directly to the text, without a separator.
    if (!m_request.url.empty())
        text += m_request.url;
    return text;
}

void ShareSheet::chooseClipboard() {
    if (!isShowing())
        return;
    const std::string text = sharedText();
    bool ok = true;
    // With a writer set, clipboardText() is not updated; the text is kept here only when there is
    // no writer.
    if (m_clipboard)
        ok = m_clipboard(text);
    else
        m_clipboardText = text;
    if (!ok)
        world().log().error("Share: the clipboard refused the text");
    finish(ok ? ShareResult::Shared : ShareResult::NotShared, "Clipboard");
}

void ShareSheet::chooseDesktopFolder() {
    if (!isShowing())
        return;
    const std::string folder = world().folders().desktop;
    std::string error;
    // `ok` and `error` run through all the steps below: a failed step skips the later writes, and
    // its reason ends up in the single log line.
    bool ok = ensureFolder(folder, &error);
    const std::string subject = m_request.subject.empty() ? "Share" : m_request.subject;
    if (ok && !m_request.filePath.empty()) {
        std::string bytesError;
        const auto bytes = readFileBytes(m_request.filePath, &bytesError, 64u << 20);
        // Only the last part of the picture's path is kept, so /a/b/map.png is written as map.png
        // directly in the folder.
        const std::filesystem::path target =
            std::filesystem::path(folder) / std::filesystem::path(m_request.filePath).filename();
        if (!bytes) {
            ok = false;
            error = bytesError;
        } else {
            ok = writeFileAtomically(target, std::span<const std::uint8_t>(*bytes), &error);
        }
    }
    // The text file comes last, and only after the picture, if there is one, has been written.
    if (ok)
        ok = writeFileAtomically(std::filesystem::path(folder) / (subject + ".txt"), sharedText() + "\n",
                                 &error);
    if (!ok)
        world().log().error("Share: nothing was saved to the desktop folder " + folder + ": " + error);
    finish(ok ? ShareResult::Shared : ShareResult::NotShared, "DesktopFolder");
}

void ShareSheet::cancel() {
    if (isShowing())
        finish(ShareResult::NotShared, "");
}

void ShareSheet::finish(ShareResult result, std::string target) {
    if (Object* o = m_popup.get())
        world().destroy(*o);
    // Emptied before the callback runs, so isShowing() is already false and the callback may open
    // another sheet.
    m_popup.reset();
    // Moved to a local first: a callback that calls share() stores a new m_callback, which
    // clearing the member afterwards would wipe out.
    ShareCallback callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback)
        callback(result, std::move(target));
}

void ShareSheet::frameUpdate() {
    // finish clears the callback and the popup together, so a callback left without a popup means
    // the sheet went away without a choice. Clearing it here before the call keeps it from running
    // again next frame.
    if (m_callback && !isShowing()) {
        ShareCallback callback = std::move(m_callback);
        m_callback = nullptr;
        callback(ShareResult::Unknown, "");
    }
}

} // namespace engine
