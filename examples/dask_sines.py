#!/usr/bin/env python3
"""Sines at 58 digits of a large array, in chunks with Dask.

Each chunk is a NumPy array of bcd58.dtype (32-byte records). Dask maps bcd58 functions over
the chunks; each call releases the GIL, so Dask's threads compute chunks in parallel on one
machine (one worker thread per chunk here: Dask already runs a chunk per core). The same graph
runs on a cluster with dask.distributed: the chunks are plain NumPy arrays and pickle.

    /usr/bin/python3 examples/dask_sines.py [N] [CHUNK]     (default 2000000 and 100000)

The angles are i/1000 for i = 0 ... N-1, exact in decimal; the program prints the time per
sine, the first sines, and checks the sum of the sines as doubles against NumPy's.
"""
import sys
import time

import dask
import dask.array as da
import numpy as np

import bcd58

RECORDS = np.empty(0, dtype=bcd58.dtype)  # the kind of chunk, so Dask need not guess it


def angles(n, chunk):
    """The n angles i/1000 as records, a Dask array of chunks of `chunk` records."""
    i = da.arange(n, chunks=chunk)
    return i.map_blocks(lambda block: bcd58.div(bcd58.array(block), 1000, workers=1),
                        meta=RECORDS)


def sines(x):
    """bcd58.sin over every chunk of a Dask array of records."""
    return x.map_blocks(bcd58.sin, workers=1, meta=RECORDS)


def to_float(x):
    """The nearest doubles of a Dask array of records."""
    return x.map_blocks(lambda block: bcd58.asarray(block).to_float(), dtype=np.float64)


def main(argv):
    n = int(argv[1]) if len(argv) > 1 else 2_000_000
    chunk = int(argv[2]) if len(argv) > 2 else 100_000
    s = sines(angles(n, chunk))
    start = time.perf_counter()
    values, total = dask.compute(s, to_float(s).sum(), scheduler="threads")
    seconds = time.perf_counter() - start
    print("%d sines in %d chunks: %.2f s, %.0f ns per sine (angles included)"
          % (n, s.numblocks[0], seconds, seconds / n * 1e9))
    for i, text in enumerate(bcd58.asarray(values[:3]).to_strings()):
        print("sin(%g) = %s" % (i / 1000, text))
    reference = np.sin(np.arange(n) / 1000).sum()
    print("sum of the sines as doubles: %.12g (NumPy: %.12g)" % (total, reference))
    return 0 if abs(total - reference) <= 1e-9 * max(1.0, abs(reference)) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
