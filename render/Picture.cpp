#include "app/ClockWindow.h"
#include "platform/owl/Application.h"
#include "platform/owl/ClientDC.h"
#include "platform/owl/DC.h"
#include "platform/owl/GdiObjects.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/PictureFile.h"

#include <string>

#include <malloc.h>

bool TClockWindow::LoadPictureFile(const char* name) {
    // A drawing, which has no size of its own, is drawn at the client area's, as a pasted one.
    const RECT client = GetClientRect();
    return LoadPictureFile(name, {client.right, client.bottom});
}

bool TClockWindow::LoadPictureFile(const char* name, SIZE drawingSize) {
    using mirelo::owl::PictureError;
    PictureError error = PictureError::None;
    std::unique_ptr<TDib> dib = ReadPictureFile(name, drawingSize, error);
    if (dib && (dib->Width() > LargestPictureSide || dib->Height() > LargestPictureSide)) {
        dib.reset();
        error = PictureError::TooLarge;
    }
    if (!dib) {
        // The old picture stays; the box says which file it was and why.
        const std::string text = std::string("Cannot open bitmap file\n") + (name ? name : "") +
                                 ": " + mirelo::owl::Describe(error);
        const TApplication* app = GetApplication();
        MessageBox(GetHandle(), text.c_str(), app ? app->GetName() : "", MB_OK);
        return false;
    }
    SetPicture(std::move(dib));
    ComposeFrame();
    // The file's bytes, the old picture and the Open dialog were freed just now: their pages go
    // back to the system instead of staying with the heap.
    malloc_trim(0);
    return true;
}

void TClockWindow::ReplacePicturePalette(std::unique_ptr<TPalette> palette) {
    // The old palette may still be selected in the window's DCs: put the new one there first.
    if (picturePalette) {
        const HGDIOBJ old = picturePalette->GetHandle();
        for (TDC* dc : {static_cast<TDC*>(clientDC.get()), static_cast<TDC*>(memDC.get())})
            if (dc && old && GetCurrentObject(*dc, OBJ_PAL) == old)
                dc->SelectObject(*palette, false);
    }
    picturePalette = std::move(palette);
}

void TClockWindow::SetPicture(std::unique_ptr<TDib> dib) {
    if (!dib) return;
    pictureDib = std::move(dib);

    ReplacePicturePalette(std::make_unique<TPalette>(*pictureDib));

    picture = std::make_unique<TBitmap>(*pictureDib, picturePalette.get());
    pictureWidth = std::int16_t(pictureDib->Width());
    pictureHeight = std::int16_t(pictureDib->Height());
    ResetFrame(pictureWidth, pictureHeight);
    RealizePictureColors();
    maxBmp = 0;
    FitWindowToPicture();
}
