// qb-assetgen OUTDIR: writes the game's pictures, sounds, name list, save file, icon and
// desktop entry from the sources in this folder. The output is the same byte for byte on
// every run, so the committed copies in assets/ can be checked against it.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Desktop.h"
#include "Names.h"
#include "Pictures.h"
#include "Sounds.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Generate(const std::filesystem::path& out) {
  std::filesystem::create_directories(out / "cg");
  std::filesystem::create_directories(out / "dat");
  WriteFile(out / "cg" / "00.bmp", assetgen::StartScreen().EncodeBmp());
  WriteFile(out / "cg" / "title.bmp", assetgen::TitleScene().EncodeBmp());
  WriteFile(out / "cg" / "0a.bmp", assetgen::DepartureScene().EncodeBmp());
  WriteFile(out / "cg" / "01.bmp", assetgen::RoadScene().EncodeBmp());
  for (const assetgen::SoundRecipe& recipe : assetgen::SoundRecipes())
    WriteFile(out / "dat" / recipe.file, assetgen::EncodeWave(assetgen::Render(recipe)));
  WriteFile(out / "dat" / "name.dat", assetgen::EncodeNameFile());
  // A fresh save: no runs started yet.
  WriteFile(out / "dat" / "my.dat", "0\r\n");
  WriteFile(out / "qb.svg", assetgen::IconSvg());
  std::filesystem::create_directories(out / "icons");
  for (int size : assetgen::kIconSizes) {
    WriteFile(out / "icons" / ("qb-" + std::to_string(size) + ".png"),
              assetgen::IconImage(size).EncodePng(assetgen::kIconTransparent));
  }
  WriteFile(out / "cg" / "icon.bmp", assetgen::IconImage(assetgen::kWindowIconSize).EncodeBmp());
  WriteFile(out / "qb.desktop", assetgen::DesktopEntry());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qb-assetgen OUTDIR\n";
    return 2;
  }
  try {
    Generate(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "qb-assetgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
