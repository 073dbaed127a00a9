#!/usr/bin/python3
"""Writes the reference figures the sky-temperature tests compare against, computed straight
from the Global Sky Model's own file (gsm-408locked-nside64.npz) with tools independent of the
program's: healpy for the pixels and the frames, SciPy's cubic interp1d for the frequency
dependence (the model's own recipe), NumPy for the rest.

Usage: tests/skyref/make_reference.py [SOURCE.npz]
(default: ../shared/data/skymap/gsm-408locked-nside64.npz beside the clone). Writes tsky.tsv
and tref.tsv beside this script:
- tsky.tsv: ra_deg dec_deg freq_mhz beam_deg tsky_k for 50 J2000 directions x 6 frequencies x
  3 beam widths (Gaussian mean over the pixel centres within two widths, weight
  exp(-4 ln 2 (s/B)^2); below 2 degrees the four-pixel interpolation; CMB 2.725 K added);
- tref.tsv: freq_mhz beam_deg tref_k, the lowest sky temperature over ecliptic latitude -5..5
  and longitude 0..359 in 1-degree steps, at each band's default beam width.
Needs Debian's python3-healpy, python3-scipy and python3-numpy.
"""

import os
import sys

import healpy
import numpy
from scipy.interpolate import interp1d

CMB_K = 2.725
FREQS_MHZ = [50.0, 144.0, 432.0, 1296.0, 2304.0, 10368.0]
BEAMS_DEG = [1.0, 6.0, 30.0]
# The bands of the reference sky and their default beam widths.
BANDS = [(50.0, 30.0), (144.0, 15.0), (222.0, 10.0), (432.0, 6.0), (1296.0, 3.0),
         (2304.0, 1.5), (3400.0, 1.5), (5760.0, 1.0), (10368.0, 1.0), (24048.0, 1.0)]


def directions():
    """50 J2000 directions: named places of the sky, then a spiral over the sphere."""
    named = [(266.405, -28.936),   # the galactic centre
             (192.859, 27.128),    # the galactic north pole
             (86.405, 28.936),     # the anticentre
             (138.0, 11.0),        # near the coldest sky of the Moon's path at 144 MHz
             (83.633, 22.014),     # in Taurus, on the ecliptic
             (299.868, 40.734)]    # Cygnus
    out = list(named)
    n = 50 - len(named)
    golden = numpy.pi * (3 - numpy.sqrt(5))
    for i in range(n):
        z = 1 - (2 * i + 1) / n
        ra = numpy.degrees((i * golden) % (2 * numpy.pi))
        out.append((round(float(ra), 3), round(float(numpy.degrees(numpy.arcsin(z))), 3)))
    return out


class Sky:
    def __init__(self, source):
        model = numpy.load(source)
        self.maps = numpy.asarray(model["maps"], float)
        x = numpy.log(model["freqs"])
        self.scale = interp1d(x, numpy.log(model["sigmas"]), kind="cubic")
        self.weights = [interp1d(x, model["comps"][:, k], kind="cubic") for k in range(3)]
        self.nside = healpy.npix2nside(self.maps.shape[0])

    def brightness(self, freq_mhz):
        x = numpy.log(freq_mhz)
        w = numpy.array([float(c(x)) for c in self.weights])
        return numpy.exp(float(self.scale(x))) * (self.maps @ w)

    def temperature(self, t, theta, phi, beam_deg):
        """Through the beam towards galactic theta, phi (radians), CMB included."""
        if beam_deg < 2:
            return float(healpy.get_interp_val(t, theta, phi)) + CMB_K
        beam = numpy.radians(beam_deg)
        centre = healpy.ang2vec(theta, phi)
        pixels = healpy.query_disc(self.nside, centre, 2 * beam)
        s = numpy.arccos(numpy.clip(centre @ numpy.array(healpy.pix2vec(self.nside, pixels)),
                                    -1, 1))
        w = numpy.exp(-4 * numpy.log(2) * (s / beam) ** 2)
        return float((w * t[pixels]).sum() / w.sum()) + CMB_K


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "..", "shared", "data", "skymap", "gsm-408locked-nside64.npz")
    sky = Sky(source)
    to_galactic = healpy.Rotator(coord=["C", "G"])
    with open(os.path.join(here, "tsky.tsv"), "w") as f:
        f.write("# ra_deg\tdec_deg\tfreq_mhz\tbeam_deg\ttsky_k\n")
        for freq in FREQS_MHZ:
            t = sky.brightness(freq)
            for ra, dec in directions():
                theta, phi = to_galactic(numpy.radians(90 - dec), numpy.radians(ra))
                for beam in BEAMS_DEG:
                    f.write(f"{ra}\t{dec}\t{freq}\t{beam}\t"
                            f"{sky.temperature(t, theta, phi, beam):.4f}\n")
    ecliptic_to_galactic = healpy.Rotator(coord=["E", "G"])
    lat, lon = numpy.meshgrid(numpy.arange(-5, 6), numpy.arange(0, 360), indexing="ij")
    theta, phi = ecliptic_to_galactic(numpy.radians(90 - lat.ravel()), numpy.radians(lon.ravel()))
    with open(os.path.join(here, "tref.tsv"), "w") as f:
        f.write("# freq_mhz\tbeam_deg\ttref_k\n")
        for freq, beam in BANDS:
            t = sky.brightness(freq)
            lowest = min(sky.temperature(t, th, ph, beam) for th, ph in zip(theta, phi))
            f.write(f"{freq}\t{beam}\t{lowest:.4f}\n")


if __name__ == "__main__":
    main()
