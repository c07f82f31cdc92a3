// One open FreeType face and the HarfBuzz face over it, shared by every size of it.
#pragma once

#include "FontSize.h"
#include "LogFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <string>

namespace mirelo::gdi {

class FreeTypeLibrary {
  public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

  private:
    FT_Library library_ = nullptr;
};

class LoadedFace {
  public:
    LoadedFace(std::shared_ptr<FreeTypeLibrary> library, FT_Face face);
    ~LoadedFace();
    LoadedFace(const LoadedFace&) = delete;
    LoadedFace& operator=(const LoadedFace&) = delete;

    FT_Face face() const { return face_; }
    hb_face_t* shapingFace() const { return shapingFace_; }
    FaceUnits units;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string family;

  private:
    std::shared_ptr<FreeTypeLibrary> library_; // outlives the face
    FT_Face face_;
    hb_face_t* shapingFace_; // reads the tables through the face
};

} // namespace mirelo::gdi
