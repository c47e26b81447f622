#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace pirunamo::app {

std::variant<int, PlayOptions> readCommandLine(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "ピルナモ！ (Pirunamo!): steer the mermaid with the arrow keys, drop the spear with the mouse, and\n"
      "strike all five jellyfish before one of them eats her."));
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version."));
  const QCommandLineOption record(
      QStringLiteral("record"),
      QStringLiteral("Write every move of the game to <file>, which pirunamo-sim replays and checks."),
      QStringLiteral("file"));
  const QCommandLineOption replay(
      QStringLiteral("replay"),
      QStringLiteral("Play back the game recorded in <file>; your own keys and clicks are ignored."),
      QStringLiteral("file"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(record);
  parser.addOption(replay);
  // Qt's own options, which the application object takes before the game sees the rest.
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "display", "geometry", "style", "stylesheet", "session", "name", "title"}) {
    QCommandLineOption qt(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    qt.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qt);
  }
  for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
    QCommandLineOption qt(QString::fromLatin1(name));
    qt.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(qt);
  }

  if (!parser.parse(args)) {
    std::fprintf(stderr, "pirunamo: %s (try --help)\n", qPrintable(parser.errorText()));
    return 2;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "pirunamo: unexpected argument '%s' (try --help)\n",
                 qPrintable(parser.positionalArguments().first()));
    return 2;
  }
  if (parser.isSet(help)) {
    // Without an application object Qt cannot name the program in its usage line.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pirunamo"));
    std::fputs(qPrintable(text), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("pirunamo %s\n", PIRUNAMO_VERSION);
    return 0;
  }
  if (parser.isSet(record) && parser.isSet(replay)) {
    std::fputs("pirunamo: --record and --replay cannot be used together\n", stderr);
    return 2;
  }
  PlayOptions options;
  if (parser.isSet(record)) options.recordTo = QFile::encodeName(parser.value(record)).toStdString();
  if (parser.isSet(replay)) options.replayFrom = QFile::encodeName(parser.value(replay)).toStdString();
  return options;
}

}  // namespace pirunamo::app
