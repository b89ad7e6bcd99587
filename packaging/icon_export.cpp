// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the application icon as the desktop finds it installed: hicolor/scalable/apps/NAME.svg
// and hicolor/SIZExSIZE/apps/NAME.png under the folder given, drawn by the code that draws the
// window's icon. Run at build time on the offscreen platform.
//   ringwald_icon_export DIR NAME

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "app/icons.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ringwald_icon_export DIR NAME\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QDir root(QString::fromLocal8Bit(argv[1]));
  const QString name = QString::fromLocal8Bit(argv[2]);

  auto write = [&](const QString& folder, const QString& file, auto&& save) {
    if (!root.mkpath(folder) || !save(root.filePath(folder + QLatin1Char('/') + file))) {
      std::fprintf(stderr, "ringwald_icon_export: cannot write %s\n",
                   qPrintable(root.filePath(folder + QLatin1Char('/') + file)));
      return false;
    }
    return true;
  };
  bool ok = write(QStringLiteral("scalable/apps"), name + QStringLiteral(".svg"),
                  [](const QString& path) {
                    QFile file(path);
                    const QByteArray svg = ringwald::app::ApplicationIconSvg();
                    return file.open(QIODevice::WriteOnly) && file.write(svg) == svg.size();
                  });
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    ok = ok && write(QStringLiteral("%1x%1/apps").arg(size), name + QStringLiteral(".png"),
                     [size](const QString& path) {
                       return ringwald::app::ApplicationIconPixmap(size).save(path, "PNG");
                     });
  }
  return ok ? 0 : 1;
}
