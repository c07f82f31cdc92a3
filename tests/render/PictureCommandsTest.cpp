// File ▸ Open, File ▸ No File, Edit ▸ Paste and the Paste item's state, through the commands a
// user's choices send, on the null platform with its file dialog and clipboard.
#include "Printers.h"
#include "RenderFixture.h"
#include "app/Commands.h"
#include "platform/kernel/Directory.h"
#include "platform/owl/Clipboard.h"
#include "platform/owl/FileDialog.h"
#include "platform/owl/MessageBox.h"
#include "platform/owl/PictureFile.h"

#include <filesystem>

using mirelo::gdi::DibImage;
using mirelo::owl::ClipboardContent;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The colour is 0xRRGGBB, the other way round from a COLORREF: 0x0000FF is blue and is read back
// as RGB(0, 0, 255).
std::vector<std::uint32_t> Plain(int width, int height, std::uint32_t rgb) {
    return std::vector<std::uint32_t>(std::size_t(width * height), rgb);
}

// Paints its target black, over what the bitmap holds.
class BlackMetafile : public mirelo::owl::Metafile {
  public:
    // stride counts pixels, not bytes, as it indexes a pixel pointer. The right and bottom of dst
    // are left out, and what surrounds dst keeps the colour the caller gave it, which is how the
    // tests see where a drawing was placed.
    bool play(std::uint32_t* pixels, int, int, int stride, const RECT& dst) const override {
        for (int y = dst.top; y < dst.bottom; ++y)
            for (int x = dst.left; x < dst.right; ++x)
                pixels[std::size_t(y) * stride + x] = 0;
        return true;
    }
};

// MoveWindow takes the outer size, so the menu, the caption and 8 pixels each way are added. The
// assertion proves the sum; when it fails it leaves this helper, not the test that called it.
void SizeClient(TClockWindow& w, int width, int height) {
    const RECT r = w.GetWindowRect();
    const int chrome = w.GetSystemMetrics(SM_CYMENU) + w.GetSystemMetrics(SM_CYCAPTION);
    w.MoveWindow(r.left, r.top, width + 8, height + 8 + chrome);
    ASSERT_EQ(w.GetClientRect(), (RECT{0, 0, width, height}));
}

// The current directory, the clipboard and the list of file dialogs outlast a window, so this
// fixture puts them back after each test. Otherwise the result of one test would depend on those
// before it.
class PictureCommandsTest : public RenderFixture {
  protected:
    // The base class goes first, since the folder is made inside its dir_.
    void SetUp() override {
        RenderFixture::SetUp();
        // Opening a file moves the process to that file's folder, so the way back is noted here.
        start_ = mirelo::kernel::CurrentDirectory();
        std::filesystem::create_directories(dir_ + "/pictures");
    }
    void TearDown() override {
        // For a test that ends while it still holds the clipboard open, as
        // PasteItemFollowsTheClipboard does for a while.
        CloseClipboard();
        mirelo::owl::SetClipboardContent({});
        mirelo::owl::ClearShownFileDialogs();
        // Done before the base class tears down, so the process no longer stands in a folder under
        // dir_.
        mirelo::kernel::ChangeDirectory(start_.c_str());
        RenderFixture::TearDown();
    }

    // SendMessage returns when the command has been carried out, so a test can check the result on
    // its next line.
    void Command(UINT id) { window_->SendMessage(WM_COMMAND, id); }
    // Takes a copy, so a test can paste the same content again. A clipboard left open would grey
    // the Paste item and make the next paste do nothing, hence the check each time.
    void Paste(ClipboardContent content) {
        mirelo::owl::SetClipboardContent(std::move(content));
        Command(CM_PASTE);
        EXPECT_FALSE(mirelo::owl::ClipboardIsOpen()) << "closed again";
    }
    bool PasteEnabled() { return window_->Core()->commandState(CM_PASTE).enabled; }
    // Chooses the file in the next Open dialog.
    void Open(const std::string& path) {
        // Queued first, because the dialog takes its answer while the command runs.
        mirelo::owl::QueueFileDialogAnswer(path);
        Command(CM_OPEN);
    }
    // Returns the path the file was written to, which the tests compare with filePath and the
    // saved settings.
    std::string Picture(const std::string& name, int width, int height, std::uint32_t rgb) {
        return WriteBmp("pictures/" + name,
                        BmpFileBytes(MakeDib(width, height, 24, Plain(width, height, rgb))));
    }

    std::string start_;
};

// What a command must leave alone when it changes nothing.
struct PictureState {
    // The names are copied into strings, because the window's own buffers are overwritten by the
    // next picture.
    explicit PictureState(const TClockWindow& w)
        : picture(w.picture.get()), dib(w.pictureDib.get()), palette(w.picturePalette.get()),
          width(w.pictureWidth), height(w.pictureHeight), fileTitle(w.fileTitle),
          filePath(w.filePath), client(w.GetClientRect()),
          directory(mirelo::kernel::CurrentDirectory()) {}
    // Compared as addresses and not followed. A picture loaded again with the same pixels still
    // counts as a change.
    const void *picture, *dib, *palette;
    int width, height;
    std::string fileTitle, filePath;
    RECT client;
    std::string directory;
    // Compares all members, so a new one joins the check without further work. paletteEntries is
    // not among them and is compared separately where it matters.
    friend bool operator==(const PictureState&, const PictureState&) = default;
};

} // namespace

TEST_F(PictureCommandsTest, OpenThenCancelChangesNothing) {
    TClockWindow& w = Start();
    Open(Picture("sky.bmp", 30, 20, 0x0000FF));
    const PictureState before(w);
    // An answer without a path is the user's Cancel.
    mirelo::owl::QueueFileDialogAnswer(std::nullopt);
    Command(CM_OPEN);
    EXPECT_EQ(PictureState(w), before);
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
}

TEST_F(PictureCommandsTest, OpenAdoptsTheChosenFileFromAnyFolder) {
    TClockWindow& w = Start();
    const std::string path = Picture("sky.bmp", 30, 20, 0x0000FF);
    Open(path);
    // Refers to an entry of the recorded list, so it is read before the second Open below adds to
    // that list.
    const auto& request = mirelo::owl::ShownFileDialogs().back();
    EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN);
    EXPECT_EQ(request.filters,
              (std::vector<mirelo::owl::FileFilter>{
                  {"Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.svg)",
                   {"*.bmp", "*.png", "*.jpg", "*.jpeg", "*.gif", "*.webp", "*.svg"}},
                  {"Bitmap Files (*.BMP)", {"*.bmp"}},
                  {"All Files (*.*)", {"*"}}}));
    EXPECT_EQ(request.defExt, "BMP");
    EXPECT_EQ(request.initialDir, "");
    EXPECT_EQ(request.owner, w.GetHandle());

    EXPECT_STREQ(w.fileTitle, "sky.bmp");
    EXPECT_STREQ(w.filePath, path.c_str());
    // The folder of the chosen file has become the current one. The expected path is made
    // canonical because the system reports the current directory with its links resolved.
    EXPECT_EQ(mirelo::kernel::CurrentDirectory(),
              std::filesystem::canonical(dir_ + "/pictures").string());
    ASSERT_TRUE(w.picture);
    // The window has taken the size of the picture.
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 30, 20}));
    EXPECT_EQ(w.memDC->GetPixel(10, 10), RGB(0, 0, 255));

    // The next Open starts at the file chosen last.
    mirelo::owl::QueueFileDialogAnswer(std::nullopt);
    Command(CM_OPEN);
    EXPECT_EQ(mirelo::owl::ShownFileDialogs().back().fileName, path);
}

TEST_F(PictureCommandsTest, OpenOfANameLongerThanTheTitleField) {
    TClockWindow& w = Start();
    // 68 bytes, with two-byte characters where the cut falls.
    const std::string name = std::string(44, 'a') + "éééééééééé" + ".bmp";
    // 44 + 10 x 2 + 4. This fails if the compiler does not store é as two bytes, and the cut below
    // would then prove nothing.
    ASSERT_EQ(name.size(), 68u);
    const std::string path = Picture(name, 12, 8, 0x00FF00);
    Open(path);
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty()) << "found by its full path";
    EXPECT_TRUE(w.picture);
    EXPECT_STREQ(w.filePath, path.c_str());
    // The field has room for 49 bytes, but the 49th would be the first half of the third é. 44 + 2
    // x 2 = 48 is the last whole character.
    EXPECT_EQ(std::string(w.fileTitle), name.substr(0, 48)) << "cut on a whole character";
}

TEST_F(PictureCommandsTest, NoFileThenExitSavesNoPicture) {
    TClockWindow& w = Start();
    Open(Picture("sky.bmp", 30, 20, 0x0000FF));
    // Kept to show that the very same DIB is there after No File, not an equal one.
    const TDib* dib = w.pictureDib.get();
    Command(CM_NOFILE);
    EXPECT_FALSE(w.picture);
    EXPECT_EQ(w.pictureDib.get(), dib) << "the DIB and palette stay";
    EXPECT_TRUE(w.picturePalette);
    EXPECT_STREQ(w.fileTitle, "");
    EXPECT_TRUE(w.Core()->commandState(CM_OPEN).enabled);
    Close();
    EXPECT_EQ(Saved("Options", "FileTitle"), "");
    EXPECT_EQ(Saved("Options", "FilePath"), "");

    // Empty names in the settings mean no picture. They must not be tried as a file, which would
    // bring up a message box.
    TClockWindow& again = Start();
    EXPECT_FALSE(again.picture);
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
}

TEST_F(PictureCommandsTest, PasteTakesTheBitmapBeforeTheDib) {
    TClockWindow& w = Start();
    ClipboardContent both;
    // The two pictures differ in size, depth and colour, so each check below tells which one was
    // taken.
    both.bitmap = MakeDib(40, 30, 32, Plain(40, 30, 0xFF0000));
    both.dib = MakeDib(20, 10, 24, Plain(20, 10, 0x0000FF));
    Paste(both);
    ASSERT_TRUE(w.picture);
    EXPECT_EQ(w.picture->Width(), 40);
    EXPECT_EQ(w.pictureWidth, 40);
    EXPECT_EQ(w.pictureHeight, 30);
    // The DIB is made from the bitmap, at the bitmap's own 32 bits without a palette.
    EXPECT_EQ(w.pictureDib->Image().bitCount(), 32);
    EXPECT_EQ(w.pictureDib->Image().pixelRgb(5, 5), 0xFF0000u);
    EXPECT_EQ(w.paletteEntries, 0);
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 40, 30}));
    EXPECT_EQ(w.maxBmp, 1);
    EXPECT_EQ(w.memDC->GetPixel(20, 15), RGB(255, 0, 0));
}

TEST_F(PictureCommandsTest, PastedDibKeepsItsColoursAndPalette) {
    TClockWindow& w = Start();
    // An RGBQUAD starts with blue, a PALETTEENTRY with red. So {0, 0, 255, 0} is red and becomes
    // {255, 0, 0, 0}, while the blue of the pixels is the second entry here.
    const std::vector<RGBQUAD> four = {
        {0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {7, 8, 9, 0}};
    const DibImage dib = MakeDib(16, 8, 8, Plain(16, 8, 0x0000FF), four);
    // Three entries against the table's four, and another first colour, so that both the count and
    // the entry show where the palette came from.
    const std::vector<PALETTEENTRY> three = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    const struct {
        const char* name;
        std::optional<std::vector<PALETTEENTRY>> palette;
        int entries;
        PALETTEENTRY first;
    } cases[] = {
        {"palette from the colour table", std::nullopt, 4, {255, 0, 0, 0}},
        {"the clipboard's palette", three, 3, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardContent content;
        content.dib = dib;
        content.palette = c.palette;
        Paste(content);
        ASSERT_TRUE(w.pictureDib);
        EXPECT_EQ(w.pictureDib->Image(), dib);
        EXPECT_EQ(w.paletteEntries, c.entries);
        PALETTEENTRY first{};
        w.picturePalette->GetPaletteEntries(0, 1, &first);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 16, 8}));
        // Blue in both cases, although the clipboard's palette has no blue: the pixels get their
        // colours from the DIB's own table.
        EXPECT_EQ(w.memDC->GetPixel(3, 3), RGB(0, 0, 255));
    }
}

TEST_F(PictureCommandsTest, PasteReplacesThePaletteWhereverItWasSelected) {
    TClockWindow& w = Start();
    w.palette = 1; // Force Palette: the picture's palette goes into the window's DC too
    ClipboardContent content;
    content.dib = MakeDib(8, 8, 1, Plain(8, 8, 0xFFFFFF), {{0, 0, 0, 0}, {255, 255, 255, 0}});
    Paste(content);
    // Kept as a bare handle, so the palette can still be asked for after its owner has let it go.
    const HGDIOBJ old = w.picturePalette->GetHandle();
    ASSERT_EQ(GetCurrentObject(*w.clientDC, OBJ_PAL), old);
    Paste(content);
    // The DC must have moved on to the new palette; otherwise it would be left with the handle of
    // a deleted one.
    EXPECT_EQ(GetCurrentObject(*w.clientDC, OBJ_PAL), w.picturePalette->GetHandle());
    // For a palette, GetObject stores the number of entries in a WORD and returns the bytes
    // written. It returns 0 when the handle no longer names an object.
    WORD n = 0;
    EXPECT_EQ(GetObject(old, sizeof n, &n), 0) << "the old palette is gone, not leaked";
}

TEST_F(PictureCommandsTest, MonochromeBitmapGivesTwoPaletteEntries) {
    TClockWindow& w = Start();
    ClipboardContent mono;
    mono.bitmap = MakeDib(24, 16, 1, Plain(24, 16, 0xFFFFFF), {{0, 0, 0, 0}, {255, 255, 255, 0}});
    Paste(mono);
    ASSERT_TRUE(w.pictureDib);
    // The bitmap's depth is kept. One bit allows two colours, so there are two entries, where the
    // 32-bit bitmap above gives none.
    EXPECT_EQ(w.pictureDib->Image().bitCount(), 1);
    EXPECT_EQ(w.paletteEntries, 2);
    EXPECT_EQ(w.picturePalette->GetNumEntries(), 2);
}

TEST_F(PictureCommandsTest, MetafileIsPlayedAtTheClientSizeOnWhite) {
    TClockWindow& w = Start();
    // Read before the paste: a drawing is fitted to the window, where a bitmap makes the window
    // fit itself.
    const RECT client = w.GetClientRect();
    ClipboardContent content;
    content.metafile = std::make_shared<BlackMetafile>();
    content.mapMode = MM_ISOTROPIC;
    content.extent = {1000, 1000}; // a square, in the middle of a wider client area
    Paste(content);
    ASSERT_TRUE(w.picture);
    EXPECT_EQ(w.picture->Width(), client.right);
    EXPECT_EQ(w.picture->Height(), client.bottom);
    EXPECT_EQ(w.GetClientRect(), client);
    EXPECT_EQ(w.paletteEntries, 20) << "the default palette";
    // Works out where the drawing belongs with the same function, so the test holds for whatever
    // client size the window starts with. The metafile handle may be null, as just the mode, the
    // extent and the client size count.
    const RECT square =
        TMetaFilePict({MM_ISOTROPIC, 1000, 1000, nullptr}).PlayRect({client.right, client.bottom});
    // Without a margin on the left, the probe at square.left - 1 would fall outside the frame.
    ASSERT_GT(square.left, 0);
    EXPECT_EQ(w.memDC->GetPixel(square.left - 1, client.bottom / 2), kWhite);
    EXPECT_EQ(w.memDC->GetPixel(square.left, client.bottom / 2), RGB(0, 0, 0));
    // right is one past the square, so this is already the white margin.
    EXPECT_EQ(w.memDC->GetPixel(square.right, client.bottom / 2), kWhite);
}

TEST_F(PictureCommandsTest, PasteItemFollowsTheClipboard) {
    TClockWindow& w = Start();
    ClipboardContent bitmap, dib, metafile, palette;
    bitmap.bitmap = MakeDib(4, 4, 32, Plain(4, 4, 0));
    dib.dib = MakeDib(4, 4, 24, Plain(4, 4, 0));
    metafile.metafile = std::make_shared<BlackMetafile>();
    palette.palette = std::vector<PALETTEENTRY>{{1, 2, 3, 0}};
    const struct {
        const char* name;
        ClipboardContent content;
        bool enabled;
    } cases[] = {
        {"empty", {}, false}, {"a palette alone", palette, false}, {"a bitmap", bitmap, true},
        {"a DIB", dib, true}, {"a metafile", metafile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No message goes to the window after this: the state of the item is worked out from the
        // clipboard when it is asked for.
        mirelo::owl::SetClipboardContent(c.content);
        EXPECT_EQ(PasteEnabled(), c.enabled);
        EXPECT_FALSE(mirelo::owl::ClipboardIsOpen());
    }

    // Held open by someone else: greyed, and Paste does nothing.
    mirelo::owl::SetClipboardContent(bitmap);
    // Opened without a window as its owner, so the clock can't open it until CloseClipboard below.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(PasteEnabled());
    // The clipboard holds a good bitmap at this point, so the paste fails just because it can't be
    // opened.
    const PictureState before(w);
    Command(CM_PASTE);
    EXPECT_EQ(PictureState(w), before);
    CloseClipboard();

    // No File leaves Paste available.
    Command(CM_NOFILE);
    EXPECT_TRUE(PasteEnabled());
}

TEST_F(PictureCommandsTest, PasteThatCannotBeTakenChangesNothing) {
    TClockWindow& w = Start();
    Open(Picture("sky.bmp", 30, 20, 0x0000FF));

    ClipboardContent wideBitmap, tallDib, brokenBitmap, brokenDib, paletteAlone;
    // One bit a pixel and one row keep a picture of 40000 pixels small. 32767 is the largest
    // 16-bit signed value.
    wideBitmap.bitmap =
        MakeDib(40000, 1, 1, Plain(40000, 1, 0), {{0, 0, 0, 0}, {255, 255, 255, 0}});
    // 32768 is the first height beyond the limit.
    tallDib.dib = MakeDib(1, 32768, 1, Plain(1, 32768, 0));
    // Present but empty: the clipboard claims to have a bitmap, and the failure comes when it is
    // converted.
    brokenBitmap.bitmap = DibImage{};
    brokenBitmap.dib = MakeDib(4, 4, 24, Plain(4, 4, 0)); // not taken instead of the bitmap
    brokenDib.dib = DibImage{};
    paletteAlone.palette = std::vector<PALETTEENTRY>{{1, 2, 3, 0}};
    const struct {
        const char* name;
        ClipboardContent content;
    } cases[] = {
        {"bitmap wider than 32767", wideBitmap},
        {"DIB taller than 32767", tallDib},
        {"bitmap that cannot be converted", brokenBitmap},
        {"DIB that cannot be converted", brokenDib},
        {"no picture at all", paletteAlone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each pass, so a case that does change something won't make the later ones
        // fail too.
        const PictureState before(w);
        // PictureState does not hold this number, and a paste that stops half way could have
        // changed it.
        const std::int16_t entries = w.paletteEntries;
        Paste(c.content);
        EXPECT_EQ(PictureState(w), before);
        EXPECT_EQ(w.paletteEntries, entries);
    }
}

TEST_F(PictureCommandsTest, PictureIsFoundAtStartFromAnyFolder) {
    TClockWindow& w = Start();
    const std::string path = Picture("sky.bmp", 30, 20, 0x0000FF);
    Open(path);
    ASSERT_TRUE(w.picture);
    Close();
    EXPECT_EQ(Saved("Options", "FileTitle"), "sky.bmp");
    EXPECT_EQ(Saved("Options", "FilePath"), path);

    // Started from another folder, as a desktop launcher starts it from the home folder.
    mirelo::kernel::ChangeDirectory(dir_.c_str());
    // sky.bmp is in the pictures folder below the current one, so its title alone would not find
    // it. The picture has to come from the saved FilePath.
    TClockWindow& again = Start();
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
    ASSERT_TRUE(again.picture);
    EXPECT_EQ(again.GetClientRect(), (RECT{0, 0, 30, 20}));
    EXPECT_STREQ(again.fileTitle, "sky.bmp");
}

TEST_F(PictureCommandsTest, StartWithoutAUsableFullPathOpensTheTitle) {
    Picture("sky.bmp", 30, 20, 0x0000FF);
    // The title has no folder, so it is looked up in the current directory, which must therefore
    // be the one with the file.
    mirelo::kernel::ChangeDirectory((dir_ + "/pictures").c_str());
    const struct {
        const char* name;
        std::string ini;
    } cases[] = {
        {"no FilePath key", "[Options]\nFileTitle=sky.bmp\n"},
        {"FilePath of a file that is gone",
         "[Options]\nFileTitle=sky.bmp\nFilePath=" + dir_ + "/gone.bmp\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before each start, because Close saves the settings again and would leave the
        // first case's results for the second.
        WriteFile("mirelo.ini", c.ini);
        TClockWindow& w = Start();
        EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
        EXPECT_TRUE(w.picture) << "the title, opened in the folder the clock starts in";
        Close();
    }
}

TEST_F(PictureCommandsTest, LongFullPathIsKeptWhole) {
    // A path far longer than the title's 49 bytes, near the longest a path may be.
    std::string folder = dir_;
    // Each turn adds 201 bytes, so the folder ends between 3800 and 4000 and the file name brings
    // the path to 4065 at most. Each part of it stays at 200 bytes or fewer, since file systems
    // also limit single names, often to 255.
    while (folder.size() < 3800)
        folder += "/" + std::string(200, 'd');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + std::string(60, 'p') + ".bmp";
    // WriteBmp adds dir_ itself, so dir_ and the slash after it are cut off here.
    WriteBmp(path.substr(dir_.size() + 1), BmpFileBytes(MakeDib(8, 6, 24, Plain(8, 6, 0))));
    // The title is 49 letters without an extension and names no file. The picture can be found
    // through the full path alone.
    WriteFile("mirelo.ini",
              "[Options]\nFilePath=" + path + "\nFileTitle=" + std::string(49, 'p') + "\n");
    TClockWindow& w = Start();
    EXPECT_TRUE(mirelo::owl::ShownMessageBoxes().empty());
    EXPECT_TRUE(w.picture);
    Close();
    EXPECT_EQ(Saved("Options", "FilePath"), path);
}

TEST_F(PictureCommandsTest, PathTheSettingsCannotHoldIsNotSaved) {
    const std::string old = Picture("old.bmp", 8, 6, 0xFF0000);
    WriteFile("mirelo.ini", "[Options]\nFileTitle=old.bmp\nFilePath=" + old + "\n");
    TClockWindow& w = Start();
    // Shows that the old path was good and in use, so its absence at the end is the work of the
    // save.
    ASSERT_TRUE(w.picture);
    // A control character: no text of the settings file may hold it.
    std::filesystem::create_directories(dir_ + "/bell\a");
    const std::string path =
        WriteBmp("bell\a/sky.bmp", BmpFileBytes(MakeDib(8, 6, 24, Plain(8, 6, 0))));
    Open(path);
    Close();
    EXPECT_EQ(Saved("Options", "FileTitle"), "sky.bmp");
    // An old path left beside the new title would name a different picture from the one last
    // shown.
    EXPECT_EQ(Saved("Options", "FilePath"), "(missing)") << "not the old picture's path";
}

TEST_F(PictureCommandsTest, FailedOpenKeepsThePictureAndItsNames) {
    const std::string old = Picture("old.bmp", 8, 6, 0xFF0000);
    const std::string ini = "[Options]\nFileTitle=old.bmp\nFilePath=" + old + "\n";
    // Five bytes of text under a picture's name: the contents decide, not the extension.
    const std::string note = WriteBmp("pictures/note.jpg", {'n', 'o', 't', 'e', '\n'});
    const std::string huge = WriteBmp(
        "pictures/huge.bmp", BmpFileBytes(MakeDib(40000, 1, 1, std::vector<std::uint32_t>(40000))));
    const struct {
        const char* name;
        // The reason is the last part of the message the user sees, after the path and a colon.
        std::string path, reason;
    } cases[] = {
        {"not a picture", note, "not a picture"},
        {"too large", huge, "too large"},
        {"gone by the time it is read", dir_ + "/pictures/gone.png", "unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from the same settings, so that Close in one pass can't decide what the
        // next one loads.
        WriteFile("mirelo.ini", ini);
        // The boxes pile up over the passes, and the check below expects exactly one.
        mirelo::owl::ClearShownMessageBoxes();
        // Where the dialog leaves the current directory, which is no part of the picture.
        mirelo::kernel::ChangeDirectory((dir_ + "/pictures").c_str());
        TClockWindow& w = Start();
        ASSERT_TRUE(w.picture);
        // Includes the current directory, which a failed open must not move either.
        const PictureState before(w);
        Open(c.path);
        const auto& shown = mirelo::owl::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Cannot open bitmap file\n" + c.path + ": " + c.reason);
        EXPECT_EQ(shown[0].caption, "");
        EXPECT_EQ(PictureState(w), before);
        Close();
        // Close writes the names the window holds at the end, so a failed open that had already
        // taken the new ones would show here.
        EXPECT_EQ(Saved("Options", "FileTitle"), "old.bmp");
        EXPECT_EQ(Saved("Options", "FilePath"), old);
    }
}

TEST_F(PictureCommandsTest, DrawingAtStartIsDrawnAtTheRestoredSize) {
    // A stand-in for the desktop's decoder: any file other than a BMP is a black square drawing.
    mirelo::owl::SetPictureDecoder([](std::vector<std::uint8_t>) {
        mirelo::owl::DecodedPicture d;
        d.metafile = std::make_unique<BlackMetafile>();
        // The handle stays null because the drawing itself travels in d.metafile; this gives the
        // mapping mode and the extent.
        d.pict = {MM_ISOTROPIC, 1000, 1000, nullptr};
        d.error = mirelo::owl::PictureError::None;
        return d;
    });
    const std::string path = WriteBmp("pictures/square.svg", {'<', 's', 'v', 'g', '>'});
    TClockWindow& first = Start();
    Open(path);
    ASSERT_TRUE(first.picture);
    // A drawing has no size in pixels of its own, so the window keeps its size and the picture
    // takes it.
    const RECT opened = first.GetClientRect();
    EXPECT_EQ(first.pictureWidth, opened.right) << "drawn at the client size";
    // Made wider and closed: the next start draws it at that size, the square in the middle.
    SizeClient(first, 120, 60);
    Close();
    TClockWindow& w = Start();
    // Put back after the second start, which needs the decoder to load the drawing again.
    mirelo::owl::SetPictureDecoder(nullptr);
    EXPECT_EQ(w.GetClientRect(), (RECT{0, 0, 120, 60}));
    EXPECT_EQ(w.pictureWidth, 120);
    EXPECT_EQ(w.pictureHeight, 60);
    // The square is as high as the client area, 60 pixels, which leaves (120 - 60) / 2 = 30 on
    // each side. It covers x 30 to 89, and these four probes stand on both sides of its two edges.
    EXPECT_EQ(w.memDC->GetPixel(29, 30), kWhite);
    EXPECT_EQ(w.memDC->GetPixel(30, 30), RGB(0, 0, 0));
    EXPECT_EQ(w.memDC->GetPixel(89, 30), RGB(0, 0, 0));
    EXPECT_EQ(w.memDC->GetPixel(90, 30), kWhite);
}
