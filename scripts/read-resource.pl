#!/usr/bin/perl
# Reads a raw Windows resource (as wrestool -x --raw gives it) on standard input, for
# check-release.sh:
#   read-resource.pl version   the version resource as lines "fixed <file version>" and
#                              "<key>=<value>" for each string
#   read-resource.pl string N  string N (0..15) of a string table block
use strict;
use warnings;

local $/;
my $b = <STDIN>;
my $what = shift // die "usage: read-resource.pl version | string N\n";

# Every node: length, value length, type, UTF-16 key, value, children, each part 4-aligned.
sub align { ($_[0] + 3) & ~3 }
sub key {
    my $o = shift;
    my $s = "";
    while ((my $c = unpack("v", substr($b, $o, 2))) != 0) { $s .= chr($c); $o += 2 }
    ($s, $o + 2);
}
sub node {
    my ($o, $depth) = @_;
    my ($len, $vlen, $type) = unpack("vvv", substr($b, $o, 6));
    my ($k, $p) = key($o + 6);
    $p = align($p);
    if ($depth == 0) {
        my ($sig, undef, $ms, $ls) = unpack("VVVV", substr($b, $p, 16));
        printf "fixed %d.%d.%d.%d\n", $ms >> 16, $ms & 0xffff, $ls >> 16, $ls & 0xffff if $sig == 0xfeef04bd;
    }
    if ($type == 1 && $vlen) { my ($v) = key($p); print "$k=$v\n" if $depth == 3 }
    my $c = align($p + ($type == 1 ? 2 * $vlen : $vlen));
    while ($c < $o + $len) { $c = align(node($c, $depth + 1)) }
    $o + $len;
}

if ($what eq "version") {
    node(0, 0);
} elsif ($what eq "string") {
    # A string table block: sixteen strings, each a length and that many UTF-16 units.
    my $wanted = shift // die "usage: read-resource.pl string N\n";
    my $o = 0;
    for my $i (0 .. 15) {
        my $n = unpack("v", substr($b, $o, 2));
        print map { chr } unpack("v*", substr($b, $o + 2, 2 * $n)) if $i == $wanted;
        $o += 2 + 2 * $n;
    }
} else {
    die "read-resource.pl: unknown $what\n";
}
