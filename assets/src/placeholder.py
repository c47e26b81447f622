from canvas import Canvas
def box(w, h, col):
    c = Canvas(w, h)
    for y in range(4, h - 4):
        for x in range(4, w - 4):
            c.set(x, y, col)
    return c
