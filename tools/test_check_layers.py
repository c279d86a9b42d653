#!/usr/bin/env python3
"""tools/check_layers.py finds each kind of fault in a small tree, naming file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CMAKE = """
tavrin_module(engine_core "platform/core;platform/time" Threads::Threads)
tavrin_module(engine_app platform/app engine_core)
tavrin_module(game_foundation foundation engine_core)
tavrin_module(game_runner runner game_foundation %s)
tavrin_module(game_track track game_runner)
tavrin_module(game_town town game_track)
tavrin_module(game_rewards rewards game_track)
"""


class CheckLayers(unittest.TestCase):
    def tree(self, files, runner_links=""):
        root = tempfile.mkdtemp(prefix="tavrin-layers-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root]))
        with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
            f.write(CMAKE % runner_links)
        base = {
            "platform/core/log.h": "#pragma once\n",
            "platform/app/app.h": '#include "platform/core/log.h"\n',
            "foundation/table.h": '#include "platform/core/log.h"\n',
            "runner/hero.cpp": '#include "foundation/table.h"\n',
            "track/road.cpp": '#include "runner/hero.h"\n',
            "town/plot.cpp": '#include "track/road.h"\n',
            "rewards/box.cpp": '#include "track/road.h"\n',
        }
        base.update(files)
        for rel, text in base.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--root", root],
                           capture_output=True, text=True)
        return r.returncode, r.stdout

    def test_a_clean_tree_passes(self):
        code, out = self.tree({})
        self.assertEqual(code, 0, out)

    def test_faults_are_named_with_file_and_line(self):
        cases = [
            ({"runner/hero.cpp": '#include "foundation/table.h"\n\n#include "track/road.h"\n'},
             'runner/hero.cpp:3: "track/road.h" goes up'),
            ({"rewards/box.cpp": '#include "track/road.h"\n#include "town/plot.h"\n'},
             'rewards/box.cpp:2: "town/plot.h" goes sideways'),
            ({"track/road.cpp": '#include "runner/hero.h"\n#include <SDL2/SDL.h>\n'},
             "track/road.cpp:2: <SDL2/SDL.h> is the engine's"),
            ({"foundation/table.h": '#include "platform/app/app.h"\n'},
             'foundation/table.h:1: "platform/app/app.h" is in engine_app, which game_foundation does not link'),
        ]
        for files, message in cases:
            with self.subTest(message=message):
                code, out = self.tree(files)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)

    def test_a_library_linked_but_never_included_is_named(self):
        code, out = self.tree({}, runner_links="engine_app")
        self.assertEqual(code, 1, out)
        self.assertIn("game_runner links engine_app but includes none of it", out)


if __name__ == "__main__":
    unittest.main()
