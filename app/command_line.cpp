#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace pirunamo::app {
namespace {

// What is wrong with the options on the command line, read as the parser reads them, with the option
// named as it was typed; empty when nothing is. The game's own options refuse an empty value too.
QString refusal(const QStringList& args, const QList<QCommandLineOption>& options) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--")) break;  // everything after it is an argument
    if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) continue;
    const qsizetype equals = arg.indexOf(QLatin1Char('='));
    const QString typed = equals < 0 ? arg : arg.left(equals);
    const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const QCommandLineOption& o) { return o.names().contains(name); });
    if (option == options.end()) return QStringLiteral("unknown option '%1'").arg(typed);
    const QString valueName = option->valueName();
    if (valueName.isEmpty()) {
      if (equals >= 0) return QStringLiteral("option '%1' takes no value").arg(typed);
      continue;
    }
    const bool attached = equals >= 0;
    if (!attached) ++i;  // the next argument is the value, whatever it looks like
    const bool own = !(option->flags() & QCommandLineOption::HiddenFromHelp);
    if (i == args.size() || (own && (attached ? arg.mid(equals + 1) : args[i]).isEmpty()))
      return QStringLiteral("option '%1' needs a %2").arg(typed, valueName);
  }
  return {};
}

}  // namespace

std::variant<int, PlayOptions> readCommandLine(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // Every line of the help fits 80 columns, counted in bytes, which are never fewer than columns.
  parser.setApplicationDescription(
      QStringLiteral("ピルナモ！ (Pirunamo!): steer the mermaid with the arrow keys, drop the\n"
                     "spear with the mouse, and strike all five jellyfish before one eats her."));
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version."));
  const QCommandLineOption record(QStringLiteral("record"),
                                  QStringLiteral("Record every move of the game in <file>, for --replay."),
                                  QStringLiteral("file"));
  const QCommandLineOption replay(
      QStringLiteral("replay"),
      QStringLiteral("Play back the game recorded in <file>; your own keys and clicks are ignored."),
      QStringLiteral("file"));
  QList<QCommandLineOption> accepted{help, version, record, replay};
  // Qt's own options, which the application object takes before the game sees the rest.
  for (const char* name :
       {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "display", "geometry", "style", "stylesheet", "session", "name", "title"}) {
    accepted.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    accepted.last().setFlags(QCommandLineOption::HiddenFromHelp);
  }
  for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
    accepted.append(QCommandLineOption(QString::fromLatin1(name)));
    accepted.last().setFlags(QCommandLineOption::HiddenFromHelp);
  }
  parser.addOptions(accepted);

  const bool parsed = parser.parse(args);
  QString why = refusal(args, accepted);
  if (why.isEmpty() && !parsed) why = parser.errorText();  // a refusal of another kind, in Qt's words
  if (!why.isEmpty()) {
    std::fprintf(stderr, "pirunamo: %s (try --help)\n", qPrintable(why));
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
