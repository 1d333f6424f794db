# Tests of the demo scene.
