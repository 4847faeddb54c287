// Link layer: scrambler, frames, queue and scheduler.
