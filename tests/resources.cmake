# Tests of the resources.
