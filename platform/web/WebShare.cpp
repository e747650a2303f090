/*
 * Records the intent through the desktop share, then hands its subject, text and picture to the
 * browser and keeps the answer for wentOutUnseen.
 */
#include "platform/web/WebShare.h"

#include "platform/web/WebPage.h"

namespace platform::web {

void WebShare::startActivity(const share::Intent& intent) {
    DesktopShare::startActivity(intent);
    const share::Intent::Extra* stream = intent.extra(share::Intent::EXTRA_STREAM);
    const share::Intent::Extra* text = intent.extra(share::Intent::EXTRA_TEXT);
    const share::Intent::Extra* subject = intent.extra(share::Intent::EXTRA_SUBJECT);
    // Without a URI in the stream extra the path stays empty and only text is shared.
    const std::string file = stream && stream->uri ? stream->uri->file : std::string();
    handedOn_ = SharePicture(file, subject ? subject->text : std::string(), text ? text->text : std::string());
}

}  // namespace platform::web
