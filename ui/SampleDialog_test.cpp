// The sample dialog run modally under the test driver: its snapshot and the PNG of its
// canvas show what the driver did. Also: a resource library's translation reaches the
// windows built from its template.
#include "ui/testing/SampleDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/ImageFiles.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceLibrary.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace ui::testing {
namespace {

// Null when the snapshot has no canvas, for example before the dialog is up.
const WindowState* Canvas(const Snapshot& s) { return s.FindById(kSampleCanvas); }

TEST(SampleDialog, RunsModallyAndShowsWhatTheDriverDid) {
  // Each test registers the dialog itself, so either can run alone.
  RegisterSampleDialog();
  CSampleDialog dialog;
  INT_PTR result = 0;
  // Declared outside the driver's function so that the picture of the open dialog can still be
  // examined after DoModal has returned.
  std::shared_ptr<const Snapshot> last;
  RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(WindowKind::Dialog, "the sample dialog");
        d.SelectItem(kSampleList, 1);
        d.DropDownClosed(kSampleMode, 1);
        d.TypeText(kSampleName, L"Field 7");
        d.PenDown(kSampleCanvas, 30, 20);
        d.PenUp(kSampleCanvas, 30, 20);
        d.PenDown(kSampleCanvas, 100, 40);
        d.PenUp(kSampleCanvas, 100, 40);
        last = d.WaitFor(
            [](const Snapshot& s) {
              // The canvas, its surface and its pixels are tested in turn because a snapshot may
              // come from before the first paint. Waiting for the second tap is enough, as the
              // taps are sent in order.
              const WindowState* c = Canvas(s);
              return c && c->surface && c->surface->pixels &&
                     c->surface->pixels->At(100, 40) == gfx::Rgb(255, 0, 0);
            },
            "the canvas showing both taps");
        d.Ok();
      },
      [&] { result = dialog.DoModal(); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.selectedRow, 1);
  EXPECT_EQ(dialog.mode, L"Base");
  EXPECT_EQ(dialog.name, L"Field 7");
  ASSERT_TRUE(last);

  // The snapshot.
  const WindowState* top = last->Top();
  EXPECT_EQ(top->text, L"Sample");
  EXPECT_EQ(last->FindById(kSampleStatus)->text, L"Selected: BRAVO");
  const auto* list = StateOf<ListViewState>(*last->FindById(kSampleList));
  // Stops the test here if the count is wrong, since items[1] is read next.
  ASSERT_EQ(list->items.size(), 3u);
  EXPECT_TRUE(list->items[1].selected);
  EXPECT_EQ(list->items[1].texts, (std::vector<std::wstring>{L"BRAVO", L"  123 km"}));
  EXPECT_EQ(list->columns[1].title, L"Distance");
  EXPECT_EQ(last->FindById(kSampleMode)->text, L"Base");
  EXPECT_EQ(last->FindById(kSampleName)->text, L"Field 7");
  const WindowState* canvas = Canvas(*last);
  EXPECT_EQ(canvas->dlu, (Rect{6, 110, 144, 50}));  // the template's rectangle
  // The template's width of 144 units times 1.5 gives 216 pixels, the width the PNG must have as
  // well.
  EXPECT_EQ(canvas->rect.width, 216);               // in pixels: 144 dialog units

  // The surface, through its PNG.
  std::filesystem::path png = std::filesystem::temp_directory_path() / "ombrel-sample-canvas.png";
  ASSERT_TRUE(gfx::WritePngFile(png.string(), *canvas->surface->pixels));
  std::optional<gfx::Bitmap> read = gfx::ReadPngFile(png.string());
  // Removed before the result is checked, so a failed read leaves no file behind.
  std::filesystem::remove(png);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), 216);
  const gfx::Color red = gfx::Rgb(255, 0, 0), white = gfx::Rgb(255, 255, 255), black = gfx::Rgb(0, 0, 0);
  // The first tap is checked at its centre and 3 pixels out in four directions, which proves a
  // mark with some extent and not a single pixel. The second is checked at its centre.
  for (auto [x, y] : {std::pair{30, 20}, {27, 20}, {33, 20}, {30, 17}, {30, 23}, {100, 40}})
    EXPECT_EQ(read->At(x, y), red) << x << "," << y;
  // Lies between the two taps, so it shows that the marks do not fill the canvas.
  EXPECT_EQ(read->At(60, 30), white);
  EXPECT_EQ(read->At(0, 0), black);  // the frame
  bool text = false;                 // the mode is written in the top-left corner
  // Looks for one pixel that is neither background nor tap mark. Starting at column 3 and row 2
  // keeps clear of the frame, and ending at row 15 stays above the first mark, which is checked
  // from row 17 down.
  for (int y = 2; y < 16 && !text; ++y)
    for (int x = 3; x < 40 && !text; ++x) text = read->At(x, y) != white && read->At(x, y) != red;
  EXPECT_TRUE(text);
  EXPECT_GE(canvas->surface->revision, 3u);  // first paint, and a repaint for each tap and the mode
}

TEST(SampleDialog, ATranslationReplacesItsTemplateAndTheMessages) {
  RegisterSampleDialog();
  std::string error;
  // The keys are resource numbers written as text. The dialog here has fewer controls than the
  // built-in one, so the test also covers a dialog class running on a template that lacks one of
  // its controls.
  ASSERT_TRUE(resources::LoadResourceLibraryText(R"({"format": "ombrel-resources", "version": 1,
      "strings": {"464": "GPS nicht verbunden"},
      "dialogs": {"2900": {"caption": "Beispiel", "cx": 156, "cy": 177, "controls": [
          {"type": "listview", "id": 2902, "x": 0, "y": 0, "cx": 156, "cy": 60, "style": 5},
          {"type": "combobox", "id": 2903, "x": 0, "y": 64, "cx": 100, "cy": 60, "style": 3, "items": ["Rover", "Basis"]},
          {"type": "custom", "id": 2905, "className": "SampleCanvas", "x": 0, "y": 80, "cx": 156, "cy": 40}]}}})",
                                                 &error))
      << error;
  CSampleDialog dialog;
  RunWithDriver(
      [&](Driver& d) {
        const WindowState* top = d.WaitForTop(WindowKind::Dialog, "the translated dialog");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->text, L"Beispiel");
        EXPECT_EQ(StateOf<ComboState>(d.Control(kSampleMode))->items[1], L"Basis");
        EXPECT_EQ(d.Find(kSampleName), 0u);  // the translation has no name box
        // Selecting a row runs the dialog's own handling with the name box absent.
        d.SelectItem(kSampleList, 0);
        // Posted, not sent: the handler opens a modal message box, and a posted message returns at
        // once, which leaves the driver free to answer the box.
        dialog.PostMessage(WM_USER + 7);
        d.WaitForMessageBox(L"GPS nicht verbunden");
        d.Answer(IDOK);
        d.Ok();
      },
      [&] {
        // Bound before DoModal, so the handler is in place when the driver posts the message.
        dialog.BindMessage(WM_USER + 7,
                           [](WPARAM, LPARAM) { return LRESULT(AfxMessageBox(IDS_CANNOT_CONNECT_GPS)); });
        dialog.DoModal();
      });
  // The library was loaded for the whole process; freeing it gives later tests the built-in texts
  // and templates again.
  resources::FreeResourceLibrary();
}

}  // namespace
}  // namespace ui::testing
