// Starting, ending and restarting games: Form_Load, pickdir, make, kati and the two buttons.
#include "rules/game.h"

namespace pirunamo {
namespace {

// A game starts with her top edge this far above the middle of the playfield, in twips.
constexpr double kStartAboveMiddle = 200;

}  // namespace

void Game::Form_Load() {
  f_.lblLabel1.Visible = false;
  f_.lblLabel2.Visible = false;
  f_.lblTime.Visible = false;
  f_.cmdRetry.Visible = false;
  f_.cmdQuit.Visible = false;
  f_.Text1.Visible = true;
  f_.starttime = s_.clock.now();
  f_.endtime = OleDate{};
  f_.imgLurro.Left = Playfield::ScaleWidth / 2 - f_.imgLurro.Width() / 2;
  f_.imgLurro.Top = Playfield::ScaleHeight / 2 - kStartAboveMiddle;
  f_.direction = pickdir(f_.direction);
  f_.Picture1[0].Enabled = true;
  f_.timMove.Enabled = true;
  f_.Timer1.Enabled = true;
  for (Label& jelly : f_.Label2) jelly.Visible = true;
  for (int16_t& s : f_.struck) s = 0;
}

int16_t Game::pickdir(int16_t& variable) {
  const int16_t entry = variable;
  int16_t c;
  do {
    s_.random.reseed(s_.clock.now());
    const double r = s_.random.draw();
    // A draw a hair below 1 must still give 9, not 10.
    c = static_cast<int16_t>(std::min(Int(9 * r + 1), 9.0));
    variable = c;
  } while (c == entry || c == 5);
  return c;
}

void Game::make() { endGame("人魚は食われました。"); }

void Game::kati() { endGame("人魚は救われました。"); }

void Game::endGame(std::string_view message) {
  f_.timMove.Enabled = false;
  f_.Timer1.Enabled = false;
  f_.endtime = s_.clock.now();
  const double elapsed = f_.endtime.days - f_.starttime.days;
  f_.lblTime.Caption = elapsedText(elapsed);
  f_.lblLabel1.Caption = message;
  f_.lblLabel1.Visible = true;
  f_.lblLabel2.Visible = true;
  f_.lblTime.Visible = true;
  f_.Text1.Visible = false;
  f_.Picture1[0].Enabled = false;
  f_.cmdRetry.Visible = true;
  f_.cmdQuit.Visible = true;
}

void Game::cmdRetry_Click() { Form_Load(); }

void Game::cmdQuit_Click() { f_.unloadRequested = true; }

}  // namespace pirunamo
