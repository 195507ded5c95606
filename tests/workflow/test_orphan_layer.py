"""A layer file whose .LYR is gone, as a user meets it at the start.

A map folder beside the sample map holds a layer file's .SUM and .OBJ with
an object, but no .LYR (a run stopped as it deleted or renamed the layer,
or the file removed by hand). The start makes the .LYR again from the
summary records (the live count and their bounds), says so once in its box
naming the new file, and draws the object; the next start finds the layer
file whole and says nothing.
"""

import os
import struct

import veldran_session
from test_damaged import COLOURS, GULF, RED_NUMBER, layer_file, middle, name_dot_map, world_rect

SOUND = layer_file("Sound Sites", [("Gulf Box", GULF, RED_NUMBER)], 0x100)


class OrphanLayer(veldran_session.WorkflowTest):
    name = "orphan_layer"

    @classmethod
    def start_session(cls):
        cls.s.fresh_program_folder()
        os.makedirs(cls.s.path("HARBOR"))
        for name, data in (("NAME.MAP", name_dot_map("Harbor Sites")), ("Sound.OBJ", SOUND["OBJ"]),
                           ("Sound.SUM", SOUND["SUM"])):
            with open(cls.s.path("HARBOR", name), "wb") as f:
                f.write(data)
        cls.s.start()

    def is_greeting(self, box):
        return any(c.cls == "Splash" for c in self.s.controls(box))

    def start_alerts(self):
        """The texts of the alert boxes before the greeting, each dismissed,
        then the greeting dismissed."""
        texts = []

        def answer_one():
            for box in self.s.dialogs():
                if box.title == "VELDRAN" and not self.is_greeting(box):
                    texts.append(self.s.alert_text(box))
                    self.s.screen("start-alert-%d" % len(texts))
                    self.s.click_control(box, 1)
                    return False
            return any(self.is_greeting(b) for b in self.s.dialogs())

        self.s.wait(answer_one, 60, "no greeting; alerts so far %r, windows %r" % (texts, self.s.windows()))
        box = [b for b in self.s.dialogs() if self.is_greeting(b)][0]
        self.s.click_control(box, 1)
        self.s.wait(lambda: not self.s.dialogs(), 30, "boxes after the greeting: %r" % self.s.windows())
        self.s.wait_idle(2.0)
        return texts

    def test_01_the_start_makes_the_lyr_again_and_says_so(self):
        texts = self.start_alerts()
        self.assertEqual(len(texts), 1, "one box of the start's mends: %r" % texts)
        self.assertRegex(texts[0], r"^The start mended what a change stopped half-way had left:\s+"
                                   r'Map "Harbor Sites", Z:\\.*\\HARBOR\\Sound\.LYR:\s+'
                                   r"The layer file's \.SUM and \.OBJ hold 1 live object but it had no \.LYR")
        self.assertIn('its .LYR was made again for the layer "Sound"', texts[0])
        with open(self.s.path("HARBOR", "Sound.LYR"), "rb") as f:
            lyr = f.read()
        self.assertEqual(lyr[:32].rstrip(b"\0"), b"Sound")
        self.assertEqual(struct.unpack(">4i", lyr[32:48]), tuple(world_rect(GULF)), "the bounds of its one object")
        self.assertEqual(struct.unpack(">i", lyr[48:52])[0], 1, "the count of its one object")
        with open(self.s.path("HARBOR", "Sound.SUM"), "rb") as f:
            self.assertEqual(f.read(), SOUND["SUM"], "the summary records stay as they were")

    def test_02_its_object_is_drawn(self):
        shot = self.s.screen("orphan-drawn")
        x, y = middle(GULF)
        self.assertColourAt(shot, x, y, COLOURS[RED_NUMBER], near=40,
                            msg="the Gulf box at (%d, %d) is %r (%s)" % (x, y, shot.pixel(x, y), shot.path))

    def test_03_the_next_start_says_nothing(self):
        self.s.key("ctrl+q")
        self.assertTrue(self.s.wait_exit(30), "File > Exit did not end VELDRAN")
        self.s.stop()
        self.s.start()
        self.assertEqual(self.start_alerts(), [], "the layer file is whole now")
        shot = self.s.screen("orphan-next-start")
        x, y = middle(GULF)
        self.assertColourAt(shot, x, y, COLOURS[RED_NUMBER], near=40,
                            msg="the Gulf box at (%d, %d) is %r (%s)" % (x, y, shot.pixel(x, y), shot.path))


if __name__ == "__main__":
    veldran_session.main()
