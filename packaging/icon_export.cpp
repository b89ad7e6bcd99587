// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon as the desktop finds it installed: hicolor/scalable/apps/NAME.svg
// and hicolor/SIZExSIZE/apps/NAME.png under the folder given, drawn by the code that draws the
// window's icon. With --check it writes nothing and says which of the files there differ from
// the drawing (the SVG byte for byte, the pictures pixel for pixel). Runs on the offscreen
// platform.
//   ringwald_icon_export [--check] DIR NAME

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>

#include "app/icons.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 3 && !check) {
    std::fprintf(stderr, "usage: ringwald_icon_export [--check] DIR NAME\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QDir root(QString::fromLocal8Bit(argv[argc - 2]));
  const QString name = QString::fromLocal8Bit(argv[argc - 1]);

  bool ok = true;
  auto complain = [&ok](const QString& path, const char* what) {
    std::fprintf(stderr, "ringwald_icon_export: %s: %s\n", qPrintable(path), what);
    ok = false;
  };
  auto pathOf = [&root, &name](const QString& folder, const char* suffix) {
    return root.filePath(folder + QLatin1Char('/') + name + QLatin1String(suffix));
  };

  const QString svgPath = pathOf(QStringLiteral("scalable/apps"), ".svg");
  const QByteArray svg = ringwald::app::ApplicationIconSvg();
  QFile svgFile(svgPath);
  if (check) {
    if (!svgFile.open(QIODevice::ReadOnly) || svgFile.readAll() != svg) {
      complain(svgPath, "differs from the drawing");
    }
  } else if (!root.mkpath(QStringLiteral("scalable/apps")) || !svgFile.open(QIODevice::WriteOnly) ||
             svgFile.write(svg) != svg.size()) {
    complain(svgPath, "cannot be written");
  }
  for (int size : kSizes) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    const QString path = pathOf(folder, ".png");
    const QImage drawn =
        ringwald::app::ApplicationIconPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    if (check) {
      if (QImage(path).convertToFormat(QImage::Format_ARGB32) != drawn) {
        complain(path, "differs from the drawing");
      }
    } else if (!root.mkpath(folder) || !drawn.save(path, "PNG")) {
      complain(path, "cannot be written");
    }
  }
  return ok ? 0 : 1;
}
