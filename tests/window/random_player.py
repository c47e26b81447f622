"""A stranger at the keyboard and mouse of one window, through xdotool: random keys (arrows, the
keypad with NumLock on and off, 789/UIO/JKL, others), held keys that repeat, Shift held, random
left and right clicks everywhere, and clicks where the buttons stand once a game has ended."""
import random
import subprocess
import time

KEYS = ["Left", "Up", "Right", "Down", "KP_1", "KP_2", "KP_3", "KP_4", "KP_6", "KP_7", "KP_8", "KP_9",
        "KP_Home", "KP_Up", "KP_Prior", "KP_Left", "KP_Right", "KP_End", "KP_Down", "KP_Next",
        "7", "8", "9", "u", "i", "o", "j", "k", "l", "space", "a", "Return"]
RETRY, QUIT = (244, 264), (344, 296)  # もう一度 and 終わる; a click there before a game ends falls on the sea
QUIT_BOX = (312, 272, 377, 321)  # 終わる, left top right bottom in pixels


def on_quit(x, y):
    left, top, right, bottom = QUIT_BOX
    return left <= x < right and top <= y < bottom


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class RandomPlayer:
    def __init__(self, window: str, rng: random.Random, quits: bool):
        """quits: whether the player may click 終わる, which ends the game."""
        self.window, self.rng, self.quits = window, rng, quits

    def click(self, x, y, button="1"):
        xdotool("mousemove", "--window", self.window, str(x), str(y), "click", button)

    def step(self):
        """One random action, then a pause of up to 80 ms."""
        rng, window = self.rng, self.window
        roll = rng.random()
        if roll < 0.45:
            xdotool("key", "--window", window, rng.choice(KEYS))
        elif roll < 0.55:  # held long enough to repeat
            key = rng.choice(KEYS[:4] + ["KP_8", "u"])
            xdotool("keydown", "--window", window, key)
            time.sleep(rng.uniform(0.3, 0.8))
            xdotool("keyup", "--window", window, key)
        elif roll < 0.6:
            xdotool("keydown", "Shift_L")
            xdotool("key", "--window", window, rng.choice(KEYS))
            xdotool("keyup", "Shift_L")
        elif roll < 0.63:
            xdotool("key", "Num_Lock")
        elif roll < 0.9:
            x, y = rng.randrange(380), rng.randrange(323)
            while not self.quits and on_quit(x, y):
                x, y = rng.randrange(380), rng.randrange(323)
            self.click(x, y, rng.choice(["1", "1", "1", "3"]))
        elif roll < 0.99 or not self.quits:
            self.click(*RETRY)
        else:
            self.click(*QUIT)
        time.sleep(rng.uniform(0, 0.08))
