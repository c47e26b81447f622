"""The two sound cues, synthesised: ei.wav (the spear taken up) and kurage.wav (a jellyfish struck).

Mono 16-bit PCM at 22050 Hz; both stay well under 0.4 s.
"""
import io
import math
import struct
import wave

RATE = 22050


def _wav(samples):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))
    return out.getvalue()


def _envelope(t, attack, length):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / (length - attack)) ** 2


def ei():
    """A bright two-step rising chime: the grip closing on the shaft."""
    length, out, phase = 0.22, [], 0.0
    for i in range(int(RATE * length)):
        t = i / RATE
        freq = 784.0 if t < 0.07 else 1175.0  # G5 then D6
        phase += 2 * math.pi * freq / RATE
        tone = 0.6 * math.sin(phase) + 0.25 * math.sin(2 * phase) + 0.1 * math.sin(3 * phase)
        step = t if t < 0.07 else t - 0.07
        out.append(0.7 * tone * _envelope(step, 0.004, 0.15 if t >= 0.07 else 0.07))
    return _wav(out)


def kurage():
    """A soft wobbling 'boyon' that sinks in pitch, over a short thud: the jelly knocked flat."""
    length, out, phase, noise = 0.34, [], 0.0, 12345
    for i in range(int(RATE * length)):
        t = i / RATE
        freq = 420.0 * math.exp(-4.0 * t) * (1 + 0.12 * math.sin(2 * math.pi * 18 * t)) + 90.0
        phase += 2 * math.pi * freq / RATE
        noise = (noise * 1103515245 + 12345) & 0x7FFFFFFF  # a fixed-seed generator keeps the file reproducible
        thud = ((noise / 0x3FFFFFFF) - 1.0) * math.exp(-t / 0.012)
        body = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(0.55 * body * _envelope(t, 0.006, length) + 0.25 * thud)
    return _wav(out)
